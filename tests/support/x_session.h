// Real programs in a real X session for the window tests: programs found on
// PATH, child processes that die with the test, commands run to their end with
// a time limit, an Xvfb server on a free display and a process's window on it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The full path of a program found on PATH, or "".
std::string FindProgram(const std::string& name);

// The test's environment for a child, with the display replaced by `display`
// (none when empty) and the `extra` variables ("NAME=value") added.
std::vector<std::string> ChildEnvironment(const std::string& display,
                                          const std::vector<std::string>& extra);

// A child process, killed (with everything it still holds) when the guard goes.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Kill(); }

  // Starts `args[0]` (a full path) in `folder` (the test's own when empty) with
  // `env`; standard output and error go to `outputFd` when it is not -1. The
  // child dies with the test. Returns false when it cannot start.
  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& folder, int outputFd);

  pid_t pid() const { return pid_; }

  // Waits up to `timeout` for the child to end; returns its wait status, or -1.
  int Wait(std::chrono::milliseconds timeout);

  void Kill();

 private:
  pid_t pid_ = -1;
};

// Runs a command on `display` to its end (at most `timeout`) and returns its
// standard output; `ok` tells whether it ended with status 0.
std::string RunCommand(const std::vector<std::string>& args, const std::string& display,
                       std::chrono::milliseconds timeout, bool& ok);

// Starts the Xvfb program `xvfb` in `server` on a free display with one screen
// of `screen` ("WIDTHxHEIGHTxDEPTH"), keys not repeating, and returns the display's name (":N"), or
// "" when it did not start.
std::string StartXvfb(const std::string& xvfb, const std::string& screen, Child& server);

// The first mapped window of process `pid` on `display`, as a decimal id, found
// with the xdotool program `xdotool` within `patience`; "" when none appeared.
std::string FindWindow(const std::string& xdotool, const std::string& display, pid_t pid,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(15000));
