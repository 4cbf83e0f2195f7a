// Where the text engine's data files are found: a folder the program or user
// named (SetHanDataDir, HAN_DATA_DIR) first, then the current directory; with
// none named, the current directory first, then the folder beside the program
// (../share/hanbitmap from its bin/) or the one the library was installed with.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

// The folder SetHanDataDir named, guarded so that threads opening fonts (the
// C++ API's Font::open) may read it while another sets it.
std::mutex chosenLock;
std::string& ChosenDataDir() {
  static auto* directory = new std::string;  // never destroyed: usable from exit handlers
  return *directory;
}

// The folder named by the program or the user, "" when none.
std::string NamedDataDir() {
  {
    const std::lock_guard<std::mutex> guard(chosenLock);
    if (!ChosenDataDir().empty()) return ChosenDataDir();
  }
  const char* environment = std::getenv("HAN_DATA_DIR");
  if (environment != nullptr && *environment != '\0') return environment;
  return std::string();
}

bool Exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

// share/hanbitmap beside the running program's bin/ folder, when it is there:
// an installed tree that was moved (or installed with --prefix elsewhere)
// still finds its own data. "" when there is none.
std::string BesideTheProgram() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return std::string();
  std::string program(path, static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return std::string();
  std::string folder = program.substr(0, slash) + "/../share/hanbitmap";
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::string();
  return folder;
}

std::string InFolder(std::string folder, const char* name) {
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

}  // namespace

void SetHanDataDir(const char* directory) {
  const std::lock_guard<std::mutex> guard(chosenLock);
  ChosenDataDir() = directory != nullptr ? directory : "";
}

std::string HanDataDir() {
  std::string named = NamedDataDir();
  if (!named.empty()) return named;
  std::string beside = BesideTheProgram();
  if (!beside.empty()) return beside;
  return HAN_INSTALL_DATA_DIR;
}

std::string ResolveHanDataFile(const char* name) {
  if (name == nullptr) return std::string();
  if (name[0] == '/' || name[0] == '\0') return name;
  // A folder the program or user named beats a stray file of that name here.
  const std::string named = NamedDataDir();
  if (!named.empty()) {
    const std::string path = InFolder(named, name);
    return Exists(path) || !Exists(name) ? path : name;
  }
  // With none named, whatever of that name is here wins, as it always did; a
  // folder or another non-file in its place fails when it is opened, not by
  // falling through to another file the user did not mean.
  if (Exists(name)) return name;
  return InFolder(HanDataDir(), name);
}

std::FILE* OpenHanDataFile(const std::string& path, std::string* why) {
  std::FILE* file = OpenDataFile(path.c_str());  // a FIFO or device is not waited on
  if (file == nullptr) *why = DataFileOpenError(errno);
  return file;
}
