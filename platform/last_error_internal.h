// Setting the text of HanLastError, for the library's own calls.
#pragma once

#include <string>

// Makes HanLastError read "call: file: why", or "call: why" when `file` is empty.
void SetHanLastError(const char* call, const std::string& file, const std::string& why);
