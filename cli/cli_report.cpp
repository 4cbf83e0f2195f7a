// One-line failure reports and the capture of the library's messages.
#include "cli/cli_report.h"

#include <cstdio>
#include <string>

#include "platform/last_error.h"
#include "platform/user.h"

namespace {

// Holds the program's name and the library's last message for the whole process, and builds the
// one-line reports from them. Once CaptureCliMessages has installed KeepMessage, each library
// message replaces the one before, and CliFailureReason falls back on it when HanLastError gives
// nothing. The state has no lock.
const char* programName = "cli";
// The UTF-8 text of the last message the library gave.
std::string lastMessage;

int KeepMessage(const MessageBoxRequest* message, void*) {
  // A message without text clears the stored one, so an older message is not reported in its
  // place.
  lastMessage = message->textUtf8 != nullptr ? message->textUtf8 : "";
  return IDOK;
}

}  // namespace

void SetCliProgramName(const char* name) { programName = name; }

const char* CliProgramName() { return programName; }

void CaptureCliMessages() { SetMessageBoxHandler(KeepMessage, nullptr); }

std::string CliFailureReason() {
  const char* error = HanLastError();
  if (error != nullptr && *error != '\0') return error;
  if (!lastMessage.empty()) return lastMessage;
  return "unknown reason";
}

int ReportCliFailure(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", programName, what.c_str());
  return CLI_EXIT_FAILURE;
}

int ReportCliUsageError(const std::string& what) {
  std::fprintf(stderr, "%s: %s (see %s --help)\n", programName, what.c_str(), programName);
  return CLI_EXIT_USAGE;
}
