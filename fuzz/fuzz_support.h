// What the fuzz targets share: a temporary folder of the process made the current
// directory (the library opens its files there), message boxes captured, and a
// helper that writes one file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing_internal.h"

namespace fuzz {

inline std::string& Folder() {
  static std::string folder;
  return folder;
}

inline void RemoveFolderAtExit() {
  // Only our own files live there; remove them and the folder.
  for (const char* name : {"Han.Fnt", "Eng.Fnt", "Code.Dat", "input.bin", "output.png"})
    std::remove((Folder() + "/" + name).c_str());
  rmdir(Folder().c_str());
}

// Once a process: a fresh folder as the current directory, captured message boxes.
inline void SetUpOnce(const char* name) {
  static bool done = false;
  if (done) return;
  done = true;
  const char* temp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
  Folder() = pattern;
  std::atexit(RemoveFolderAtExit);
  PlatformCaptureMessageBoxes(true);
}

inline void WriteFile(const char* name, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// A file of `size` bytes i * step + offset (mod 256): glyphs and table entries with
// ink, zero bytes and every byte value, whose origin a crash report still shows.
inline void WritePatternFile(const char* name, std::size_t size, unsigned step, unsigned offset) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * step + offset);
  WriteFile(name, bytes.data(), bytes.size());
}

// Message boxes pile up over millions of runs unless dropped.
inline void DropMessages() { PlatformClearCapturedMessageBoxes(); }

}  // namespace fuzz
