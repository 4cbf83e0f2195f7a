// The last failure of a library call, in words a program can log or show.
// Threads: any thread; each has a line of its own.
#pragma once

// Describes the last call of the library that returned 0: one line in English
// naming the call, the file it used (as found, see SetHanDataDir) and why it
// failed, for instance
//   "OpenHan: /usr/share/hanbitmap/Code.Dat: No such file or directory".
// Calls that succeed leave it as it was, so read it right after a 0; each thread
// has its own, as with errno. The Korean message the user saw (if any) is shown
// all the same.
// Returns the line, "" before any failure; valid until the next failing call.
const char* HanLastError();
