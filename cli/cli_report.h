// What the command-line programs share for telling the user what went wrong:
// every failure is one line on standard error, "program: problem", and the
// exit status says which kind it was. No message box is ever shown.
#pragma once

#include <string>

// Exit status of a failure of the work itself: a file that does not open, a
// font that does not load, a picture that cannot be written.
constexpr int CLI_EXIT_FAILURE = 1;
// Exit status of a command line that the program does not understand.
constexpr int CLI_EXIT_USAGE = 2;

// Sets the name that starts every line the program prints ("hantext").
// `name` must stay valid for the program's life.
void SetCliProgramName(const char* name);

// Returns the name SetCliProgramName set.
const char* CliProgramName();

// Routes every message of the library to the program instead of a box or a
// line of its own, so that the program reports each failure once, in its own
// words. Call before the first library call.
void CaptureCliMessages();

// Returns why the last library call that returned 0 failed: HanLastError() when
// the library set it, else the text of the last message the library gave (in
// UTF-8), else "unknown reason".
std::string CliFailureReason();

// Prints "program: what" to standard error as one line.
// Returns CLI_EXIT_FAILURE.
int ReportCliFailure(const std::string& what);

// Prints "program: what (see program --help)" to standard error as one line.
// Returns CLI_EXIT_USAGE.
int ReportCliUsageError(const std::string& what);
