// hanbitmap::Font: a face's font files read whole, checked, and shared.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "api/font_data.h"
#include "api/hanbitmap/hanbitmap.hpp"
#include "hanbitmap.h"
#include "hangul/faces.h"
#include "hangul/hangul.h"
#include "platform/data_file_internal.h"

namespace hanbitmap {
namespace {

// Builds a Font from a family name or path, from listed files, or from bytes in memory. All three
// routes end in Make, which checks the two font sizes and hands the bytes over as one shared
// FontData. Opening by name first settles a folder and file names, then reads the files whole.
// Failures on these routes go through Fail, so a message begins with the public call the user
// made.
constexpr std::size_t kHanBytes = 11008;  // 8x19 + 4x21 + 4x27 glyphs of 32 bytes
constexpr std::size_t kEngBytes = 1536;   // 96 glyphs of 16 bytes
// The text the classic loaders show for a font file that is missing or not of
// its format, in English as every Error is worded.
constexpr const char* kNotAFont = "not a font file of its format";

// Leaves out the file part when file is empty, as in "Font::open: no font name given". It does not
// return, so callers need no code after it for the failed case.
[[noreturn]] void Fail(const std::string& call, const std::string& file, const std::string& why) {
  throw Error(call + ": " + (file.empty() ? "" : file + ": ") + why);
}

std::vector<std::uint8_t> ReadFile(const char* call, const std::string& path) {
  std::FILE* file = OpenDataFile(path.c_str());
  if (file == nullptr) Fail(call, path, DataFileOpenError(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 14];
  std::size_t n;
  // fread gives 0 both at the end of the file and on an error; the ferror test after the loop
  // tells them apart.
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
    // Bounds the memory used for an endless or huge input. A font file cut off here still fails
    // the exact size check in Make.
    if (bytes.size() > (std::size_t{64} << 20)) break;  // no font or pack is near this
  }
  // The error flag must be read before fclose ends the stream, and the close must come before
  // Fail, which throws and would leave the file open.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) Fail(call, path, "read error");
  return bytes;
}

// Compares the length only, not the content: a 100-byte Hangul file is reported as "(100 bytes; a
// Hangul font has 11008)".
void CheckSize(const char* call, const std::string& file, const std::vector<std::uint8_t>& bytes,
               std::size_t expected, const char* what) {
  if (bytes.size() == expected) return;
  Fail(call, file,
       std::string(kNotAFont) + " (" + std::to_string(bytes.size()) + " bytes; " + what + " has " +
           std::to_string(expected) + ")");
}

// False also when stat fails, so open treats a missing path containing a slash as a font file, and
// the error comes from reading it.
bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// An empty folder leaves the name relative to the working directory. Both "fonts" and "fonts/"
// with "Han.Fnt" give "fonts/Han.Fnt".
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Takes the byte vectors by value and moves them on, so callers that move theirs in pay for no
// copy. The names serve only the error messages.
Font Make(const char* call, const std::string& hanName, std::vector<std::uint8_t> han,
          const std::string& engName, std::vector<std::uint8_t> eng,
          std::vector<std::vector<std::uint8_t>> packs) {
  CheckSize(call, hanName, han, kHanBytes, "a Hangul font");
  CheckSize(call, engName, eng, kEngBytes, "an English font");
  auto data = std::make_shared<detail::FontData>();
  data->han = std::move(han);
  data->eng = std::move(eng);
  data->packs = std::move(packs);
  // The core's pointers aim into the vectors held by the same FontData, so they are set after the
  // moves. The vectors must not be resized or replaced later; a copied FontData would still point
  // into the original.
  data->core.han = data->han.data();
  data->core.eng = data->eng.data();
  return detail::FontMaker::Make(std::move(data));
}

}  // namespace

Font Font::from_memory(std::vector<std::uint8_t> han, std::vector<std::uint8_t> eng,
                       std::vector<std::vector<std::uint8_t>> packs) {
  // With no files to name, the descriptions "Hangul font" and "English font" take the place of
  // paths in error messages.
  return Make("Font::from_memory", "Hangul font", std::move(han), "English font", std::move(eng),
              std::move(packs));
}

Font Font::from_files(const std::string& han_file, const std::string& eng_file,
                      const std::vector<std::string>& packs) {
  constexpr const char* call = "Font::from_files";
  std::vector<std::vector<std::uint8_t>> packBytes;
  // Packs are read before the fonts and keep the caller's order, so an unreadable pack is reported
  // ahead of a bad font.
  for (const std::string& pack : packs) packBytes.push_back(ReadFile(call, pack));
  return Make(call, han_file, ReadFile(call, han_file), eng_file, ReadFile(call, eng_file),
              std::move(packBytes));
}

Font Font::open(std::string_view name) {
  constexpr const char* call = "Font::open";
  const std::string given(name);
  if (given.empty()) Fail(call, "", "no font name given");
  // A name without a slash counts as a path only if a folder of that name exists, relative to the
  // working directory; such a folder takes precedence over a family of the same name.
  const bool isPath = given.find('/') != std::string::npos || IsFolder(given);
  std::string folder;
  std::string hanName = "Han.Fnt";
  std::string engName = "Eng.Fnt";
  std::vector<std::string> packNames;
  if (!isPath) {
    // The faces carried, by family name: the same table as hantext --family.
    const HanFace* face = FindHanFace(given.c_str());
    if (face == nullptr) {
      std::string known;
      for (int i = 0; i < HanFaceCount(); ++i)
        known += std::string(i ? ", " : "") + HanFaceAt(i)->name;
      Fail(call, "", "no font family '" + given + "' (known: " + known + ")");
    }
    folder = data_folder();
    hanName = face->hanFile;
    engName = face->engFile;
    // A face may have no pack of its own, marked by a null packFile.
    if (face->packFile != nullptr) packNames.push_back(face->packFile);
  } else if (IsFolder(given)) {
    folder = given;
  } else {
    // Splits at the last slash: "fonts/My.Fnt" gives folder "fonts" and Hangul file "My.Fnt",
    // while engName stays "Eng.Fnt" and is looked up in that same folder.
    const std::size_t slash = given.rfind('/');
    folder = slash == std::string::npos ? "." : given.substr(0, slash);
    hanName = given.substr(slash == std::string::npos ? 0 : slash + 1);
  }
  const std::string han = Join(folder, hanName);
  const std::string eng = Join(folder, engName);
  std::vector<std::vector<std::uint8_t>> packs;
  for (const std::string& pack : packNames) packs.push_back(ReadFile(call, Join(folder, pack)));
  return Make(call, han, ReadFile(call, han), eng, ReadFile(call, eng), std::move(packs));
}

std::string Font::data_folder() { return HanDataDir(); }

void Font::set_data_folder(std::string folder) { SetHanDataDir(folder.c_str()); }

int Font::advance(char32_t codepoint) const {
  return detail::CoreAdvance(data_.get(), static_cast<std::uint32_t>(codepoint));
}

namespace detail {

int CoreAdvance(const void* /*font*/, std::uint32_t c) {
  // The core's pen: a syllable or compatibility jamo 16 pixels, the rest 8.
  return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x3163) ? 16 : 8;
}

}  // namespace detail

const char* version() { return HANBITMAP_VERSION; }

}  // namespace hanbitmap
