// Opening the program's data files (fonts, code table, pictures, text) for
// reading. Threads: safe from any thread.
#pragma once

#include <cstdio>
#include <string>

// Opens `path` for reading as std::fopen does with `mode` ("rb", "rt", ...), but
// only when it is a regular file. A FIFO, a device, a socket or a folder of that
// name is refused without waiting on it (a FIFO without a writer would block a
// plain fopen for ever, and a device may never end), and counts as a file that
// does not open. Returns the stream, which the caller closes with std::fclose, or
// null (errno set) for a null path, a file that does not open, or one that is not
// a regular file (errno EINVAL, which open itself never gives for a path).
std::FILE* OpenDataFile(const char* path, const char* mode = "rb");

// Why OpenDataFile failed, in English, from the errno it left: "not a regular
// file" for EINVAL, else the system's reason as strerror gives it.
std::string DataFileOpenError(int error);
