// The text of HanLastError: one line, kept until the next failure. Each thread
// has its own, as with errno, so that a failure on one thread never shows as
// another's.
#include "platform/last_error.h"

#include <string>

#include "platform/last_error_internal.h"

namespace {

std::string& LastError() {
  thread_local std::string line;
  return line;
}

}  // namespace

const char* HanLastError() { return LastError().c_str(); }

void SetHanLastError(const char* call, const std::string& file, const std::string& why) {
  std::string line = call != nullptr ? call : "";
  if (!file.empty()) line += ": " + file;
  line += ": " + why;
  // One line, whatever a file name holds.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  LastError() = line;
}
