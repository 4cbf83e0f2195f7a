// Shared helpers of the test programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing_internal.h"

// The folder where the build puts the real data files ("Han.Fnt", "Eng.Fnt",
// "Code.Dat", ...), and the source tree.
std::string RunDir();
std::string SourceDir();

// Makes a fresh empty folder, makes it the current directory (the library opens
// its files there) and on destruction goes back and removes it.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Makes a FIFO (named pipe) at `path`, with no writer: a plain fopen of it would
// wait for ever.
void MakeFifo(const std::string& path);

// Ends the test program with SIGALRM when it is still alive `seconds` from now,
// so that a call that blocks fails the test instead of hanging the run; disarmed
// on destruction.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};
// Copies a data file of RunDir() into the current directory.
void CopyFromRunDir(const std::string& name);

// The message boxes shown since the last call, as (caption, text) pairs of CP949
// bytes; clears the record.
std::vector<CapturedMessageBox> TakeMessageBoxes();
// The UTF-8 text as CP949 bytes, to compare with captured messages.
std::string Cp949(const std::string& utf8);

class TImage;
// A 64-bit FNV-1a digest of the control's bitmap: its width, height and every
// pixel row by row. Golden tests compare it with a digest recorded earlier.
// Returns the digest of an empty bitmap for a control without one.
std::uint64_t PixelDigest(TImage* control);

// Sets an environment variable (or unsets it, for a null value) for one scope,
// and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};
