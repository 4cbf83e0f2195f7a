/*
 * Gives tests scratch folders, byte-exact file access, a time limit, and two views of what the
 * library produced: recorded message boxes and bitmap digests. The scope guards change state that
 * belongs to the whole process (current directory, alarm, environment), so guards of one kind that
 * overlap must end in reverse order. File helpers take relative paths from the current directory,
 * which a ScopedTempDir moves.
 */
#include "tests/support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/vcl_controls.h"

std::string RunDir() { return HAN_RUN_DIR; }
std::string SourceDir() { return HAN_SOURCE_DIR; }

ScopedTempDir::ScopedTempDir() {
  previous_ = std::filesystem::current_path().string();
  // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
  // real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "hantest-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  // Leaves the folder before deleting it. The error_code overloads keep this destructor from
  // throwing.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void MakeFifo(const std::string& path) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + path);
}

// A process has a single alarm, so a second guard replaces the first one's deadline.
HangGuard::HangGuard(unsigned seconds) { alarm(seconds); }
HangGuard::~HangGuard() { alarm(0); }

void CopyFromRunDir(const std::string& name) {
  std::filesystem::copy_file(RunDir() + "/" + name, name,
                             std::filesystem::copy_options::overwrite_existing);
}

std::vector<CapturedMessageBox> TakeMessageBoxes() {
  std::vector<CapturedMessageBox> boxes = PlatformCapturedMessageBoxes();
  PlatformClearCapturedMessageBoxes();
  return boxes;
}

std::string Cp949(const std::string& utf8) { return Utf8ToCp949(utf8); }

std::uint64_t PixelDigest(TImage* control) {
  std::uint64_t digest = 0xCBF29CE484222325u;
  // Feeds the low byte first, whatever the host's byte order: 0x00AB0000 goes in as 00, 00, AB,
  // 00.
  auto add = [&digest](std::uint32_t word) {
    for (int b = 0; b < 4; ++b) {
      digest ^= (word >> (8 * b)) & 0xFFu;
      digest *= 0x100000001B3u;
    }
  };
  const TBitmap* bitmap = control->Picture->Bitmap;
  if (bitmap == nullptr) return digest;
  add(static_cast<std::uint32_t>(bitmap->Width));
  add(static_cast<std::uint32_t>(bitmap->Height));
  for (int y = 0; y < bitmap->Height; ++y) {
    const std::uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width; ++x) add(row[x]);
  }
  return digest;
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  // Copied before setenv or unsetenv can invalidate getenv's pointer. had_ tells a variable that
  // was empty from one that was unset.
  if (const char* old = std::getenv(name)) had_ = true, old_ = old;
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedVariable::~ScopedVariable() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}
