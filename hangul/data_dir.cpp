// Where the text engine's data files are found: the current directory, then
// the data directory (SetHanDataDir, HAN_DATA_DIR, the installed folder).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hangul/data_files_internal.h"
#include "hangul/hangul.h"
#include "platform/data_file_internal.h"

// The build passes the folder the data files are installed in, so that the
// library and the install rules name the same place.
#ifndef HAN_INSTALL_DATA_DIR
#error "HAN_INSTALL_DATA_DIR must name the installed data folder"
#endif

namespace {

std::string& ChosenDataDir() {
  static auto* directory = new std::string;  // never destroyed: usable from exit handlers
  return *directory;
}

}  // namespace

void SetHanDataDir(const char* directory) {
  ChosenDataDir() = directory != nullptr ? directory : "";
}

std::string HanDataDir() {
  if (!ChosenDataDir().empty()) return ChosenDataDir();
  const char* environment = std::getenv("HAN_DATA_DIR");
  if (environment != nullptr && *environment != '\0') return environment;
  return HAN_INSTALL_DATA_DIR;
}

std::string ResolveHanDataFile(const char* name) {
  if (name == nullptr) return std::string();
  if (name[0] == '/') return name;
  // Whatever of that name is here wins, as it always did; a folder or another
  // non-file in its place fails when it is opened, not by falling through to
  // another file the user did not mean.
  struct stat status {};
  if (name[0] == '\0' || stat(name, &status) == 0) return name;
  std::string path = HanDataDir();
  if (path.back() != '/') path += '/';
  return path + name;
}

std::FILE* OpenHanDataFile(const std::string& path, std::string* why) {
  std::FILE* file = OpenDataFile(path.c_str());  // a FIFO or device is not waited on
  if (file == nullptr) *why = DataFileOpenError(errno);
  return file;
}
