// The VCL's base exception class, which the application's exception display shows.
// Threads: plain values, usable on any thread; the display itself belongs to the
// user-interface thread (vcl_forms.h).
#pragma once

#include <exception>
#include <string>

// The base of every exception the platform raises or shows. The message is a
// CP949 text, shown as it is.
class Exception : public std::exception {
 public:
  explicit Exception(const std::string& Msg) : Message(Msg) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// A form resource that cannot be read: a syntax error, or a name that the form
// class or the component classes do not know. The message names the line.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};
