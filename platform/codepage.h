// Conversions between the program's CP949 texts and the UTF-8 that SDL2 and
// terminals expect, through the system's iconv. Threads: safe from any thread;
// each call opens its own conversion.
#pragma once

#include <string>

// Converts CP949 (EUC-KR with its extensions) to UTF-8. Bytes that do not form a
// CP949 character become U+FFFD, so the result is always valid UTF-8.
std::string Cp949ToUtf8(const std::string& cp949);
// Converts UTF-8 to CP949; characters CP949 lacks become '?'.
std::string Utf8ToCp949(const std::string& utf8);
