// Finding and opening the text engine's data files (font files, "Code.Dat"):
// the name is resolved first, by the rule of SetHanDataDir, and the file is
// then opened by its resolved name in one place.
#pragma once

#include <cstdio>
#include <string>

// The name under which `name` is opened: `name` itself when it is absolute or a
// file of that name exists in the current directory, else the data directory's
// file of that name. "" for a null name.
std::string ResolveHanDataFile(const char* name);

// Opens the resolved data file `path` for reading, only when it is a regular file
// (OpenDataFile). Returns the stream, or null with `why` set to the reason in
// English ("not a regular file", or the system's, as strerror says it).
std::FILE* OpenHanDataFile(const std::string& path, std::string* why);
