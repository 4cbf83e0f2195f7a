/*
 * Reads the command line and the font files for the commands, turns fonts into glyphs or C source,
 * and draws glyphs on images. A font name goes through FindFontFile to ReadFontFile, whose length
 * check lets later code index glyphs without testing bounds. Fonts of 12 rows are spread into the
 * 16-row layout as they are read, so the drawing code knows one cell height. Nothing is kept
 * between calls. Failures come back as a result and a reason for the caller to print; only the
 * command line reader reports its own errors.
 */
#include "cli/hanfont_fonts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "core/hanbitmap_core.h"
#include "hangul/data_files_internal.h"
#include "tools/jamo_solver.h"

namespace {

// Both ends are included: 0x3163 - 0x3131 + 1 = 51 codes.
constexpr unsigned kFirstCompatJamo = 0x3131;  // ㄱ
constexpr unsigned kLastCompatJamo = 0x3163;   // ㅣ

}  // namespace

int ReadHanfontCommandLine(int argc, char** argv, const std::set<std::string>& flags,
                           const std::set<std::string>& valued, HanfontCommandLine* line) {
  CliArguments arguments = StartCliArguments(argc, argv);
  // Skips the program name and the command word; it must be set before the first argument is
  // fetched.
  arguments.next = 2;
  std::string name, inlineValue;
  bool hasInline = false;
  int kind = 0;
  while ((kind = NextCliArgument(&arguments, &name, &inlineValue, &hasInline)) != CLI_END) {
    if (kind == CLI_OPERAND) {
      line->operands.push_back(name);
      continue;
    }
    // Tested before the kind of option is known, so it covers flags and valued options alike. The
    // first bad argument ends the reading, with `line` holding what came before it.
    if (line->options.count(name)) return ReportCliUsageError(name + " is given twice");
    if (flags.count(name)) {
      if (hasInline) return ReportCliUsageError(name + " takes no value");
      line->options[name] = "";
      continue;
    }
    if (!valued.count(name)) return ReportCliUsageError("unknown option " + name);
    std::string value;
    // An empty value counts as missing, so "-o=" is an error. A stored "" therefore always means a
    // flag, and commands can use a value without testing for emptiness.
    if (!TakeCliValue(&arguments, hasInline, inlineValue, &value) || value.empty())
      return ReportCliUsageError(name + " needs a value");
    line->options[name] = value;
  }
  return 0;
}

std::string FindFontFile(const std::string& name) {
  if (name == "unifont") return ResolveHanDataFile("Han.Fnt");  // the family carried
  // An empty name is returned as it is, not looked up in the data folder.
  if (name.empty() || name.find('/') != std::string::npos) return name;
  return ResolveHanDataFile(name.c_str());
}

bool ReadFontFile(const std::string& name, int size, std::vector<std::uint8_t>* bytes,
                  std::string* reason) {
  const std::string path = FindFontFile(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *reason = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // Stream buffer iterators take the bytes raw, where formatted reading would skip those that look
  // like white space. Earlier contents of `bytes` are replaced.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *reason = "cannot read " + path;
    return false;
  }
  // On a wrong length `bytes` still holds what was read, so callers must go by the result and not
  // by whether it is empty.
  if (size != 0 && bytes->size() != static_cast<std::size_t>(size)) {
    *reason = path + " is " + std::to_string(bytes->size()) + " bytes, not the " +
              std::to_string(size) + " of a " + (size == HAN_FONT_BYTES ? "Hangul" : "English") +
              " font file";
    return false;
  }
  return true;
}

namespace {

// Reads a font of `glyphs` glyphs `rowBytes` wide, of 16 or 12 rows, into the 16-row
// layout (a 12-row glyph's rows at the top of its cell).
bool ReadFontOfAnyHeight(const std::string& name, int glyphs, int rowBytes, const char* kind,
                         std::vector<std::uint8_t>* bytes, int* rows, std::string* reason) {
  std::vector<std::uint8_t> file;
  // Size 0 accepts any length here, as the height is only told from the length below.
  if (!ReadFontFile(name, 0, &file, reason)) return false;
  // For Hangul 344 glyphs of 2 bytes a row give 11,008 or 8,256 bytes; for English 96 glyphs of 1
  // byte a row give 1,536 or 1,152.
  const std::size_t tall = static_cast<std::size_t>(glyphs) * rowBytes * 16;
  const std::size_t short12 = static_cast<std::size_t>(glyphs) * rowBytes * 12;
  if (file.size() == tall) {
    *bytes = file;
    *rows = 16;
    return true;
  }
  if (file.size() != short12) {
    *reason = FindFontFile(name) + " is " + std::to_string(file.size()) + " bytes, not the " +
              std::to_string(tall) + " or " + std::to_string(short12) + " of a " + kind +
              " font file";
    return false;
  }
  // The zero fill is what leaves the last four rows of each cell blank, since only 12 rows are
  // copied. Hangul glyph 1 moves from bytes 24..47 to 32..55, and 56..63 stay zero.
  bytes->assign(tall, 0);
  for (int g = 0; g < glyphs; ++g)
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(g) * rowBytes * 12,
              file.begin() + static_cast<std::ptrdiff_t>(g + 1) * rowBytes * 12,
              bytes->begin() + static_cast<std::ptrdiff_t>(g) * rowBytes * 16);
  *rows = 12;
  return true;
}

}  // namespace

bool ReadHanFontOfAnyHeight(const std::string& name, std::vector<std::uint8_t>* bytes, int* rows,
                            std::string* reason) {
  // 11,008 / 32 = 344 glyphs, each 16 rows of 2 bytes.
  return ReadFontOfAnyHeight(name, HAN_FONT_BYTES / 32, 2, "Hangul", bytes, rows, reason);
}

bool ReadEngFontOfAnyHeight(const std::string& name, std::vector<std::uint8_t>* bytes, int* rows,
                            std::string* reason) {
  // 1,536 / 16 = 96 glyphs, each 16 rows of 1 byte.
  return ReadFontOfAnyHeight(name, ENG_FONT_BYTES / 16, 1, "English", bytes, rows, reason);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* reason) {
  // The temporary file lies in the same folder as the target, so the rename does not have to cross
  // file systems.
  const std::string temporary = path + ".tmp";
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows in fail() only after this. A failed open
    // also ends there, as the write on it sets the same state.
    out.close();
    written = !out.fail();
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  *reason = "cannot write " + path + ": " + std::strerror(errno);
  // Comes after the message is built, because remove may change errno. A file already at `path`
  // keeps its old contents when the writing fails.
  std::remove(temporary.c_str());
  return false;
}

std::vector<ExportGlyph> ComposeExportGlyphs(const std::vector<std::uint8_t>& han,
                                             const std::vector<std::uint8_t>& eng) {
  // The three loops run in rising code ranges, which keeps the result in code order. An English
  // glyph starts at (code - 32) * 16: 'A' (65) takes bytes 528..543.
  std::vector<ExportGlyph> glyphs;
  if (!eng.empty())
    for (unsigned code = 32; code <= 126; ++code)
      glyphs.push_back(ExportGlyph{code, 8,
                                   std::vector<std::uint8_t>(eng.begin() + (code - 32) * 16,
                                                             eng.begin() + (code - 31) * 16)});
  // The jamo and syllables as the core composes them, which is how every door
  // draws them.
  HanCoreFont font{};
  // The font only borrows the bytes of `han`, which must stay alive and unchanged while glyphs are
  // composed.
  font.han = han.data();
  // One buffer of 16 rows by 2 bytes serves every call, so each glyph takes a copy of it.
  std::uint8_t rows[32];
  // A code is kept only when the core answers 16, the width stored with it; others are skipped, so
  // callers should count the result and not assume a fixed number.
  for (unsigned code = kFirstCompatJamo; code <= kLastCompatJamo; ++code)
    if (han_core_glyph(&font, code, rows) == 16)
      glyphs.push_back(ExportGlyph{code, 16, std::vector<std::uint8_t>(rows, rows + 32)});
  for (int n = 0; n < kSyllables; ++n)
    if (han_core_glyph(&font, kFirstSyllable + n, rows) == 16)
      glyphs.push_back(
          ExportGlyph{kFirstSyllable + n, 16, std::vector<std::uint8_t>(rows, rows + 32)});
  return glyphs;
}

std::string ReadFontNotice(const std::string& fontPath, const std::string& noticePath, bool* failed,
                           std::string* reason) {
  *failed = false;
  // The default goes through FindFontFile, so for a bare name or "unifont" the notice is sought
  // beside the font file really found. A given notice path is used as it stands.
  const std::string path = noticePath.empty() ? FindFontFile(fontPath) + ".Copyright" : noticePath;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Having no notice beside the font is no failure. As "" is returned for both cases, the caller
    // must test `*failed` to tell them apart.
    if (noticePath.empty()) return "";
    *failed = true;
    *reason = "cannot open " + path + ": " + std::strerror(errno);
    return "";
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PlotGlyph(DibImage* image, int x, int y, const std::uint8_t* rows, int width,
               const std::uint8_t colour[3]) {
  // Rounded up, so a 12-pixel row takes 2 bytes.
  const int rowBytes = (width + 7) / 8;
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < width; ++column) {
      // The leftmost pixel is the top bit: column 10 is in byte 1, shifted right by 5. Clear bits
      // are skipped, so the background shows through.
      if (!((rows[row * rowBytes + column / 8] >> (7 - column % 8)) & 1)) continue;
      const int px = x + column, py = y + row;
      // Must come before the pointer is formed. The coordinates are signed, so a glyph partly off
      // the left or top edge loses just the pixels outside.
      if (px < 0 || py < 0 || px >= image->width || py >= image->height) continue;
      std::uint8_t* pixel = image->pixels + static_cast<std::size_t>(py) * image->stride + px * 3;
      pixel[0] = colour[2], pixel[1] = colour[1], pixel[2] = colour[0];  // blue, green, red
    }
}

void PlotAscii(DibImage* image, int x, int y, const std::string& text,
               const std::vector<std::uint8_t>& eng, const std::uint8_t colour[3]) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, bytes from 128 up could be negative where char is signed.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The place follows the byte index, so an undrawn byte still takes 8 pixels: a Hangul syllable
    // in UTF-8 leaves a gap of 24. `eng` must be in the 16-row layout, as the index is not checked
    // against its size.
    if (c >= 32 && c < 127)
      PlotGlyph(image, x + static_cast<int>(i) * 8, y, &eng[(c - 32) * 16], 8, colour);
  }
}

std::string NoticeLines(const std::string& notice, const std::string& prefix, const char* none) {
  std::string text;
  std::istringstream lines(notice.empty() ? std::string(none) : notice);
  std::string line;
  while (std::getline(lines, line)) {
    // getline removes the line feed only, so the carriage return of a CRLF file is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The prefix is trimmed with the line, so a blank line after " * " becomes " *".
    std::string out = prefix + line;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + "\n";
  }
  return text;
}

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what lets the other commands link to it.
const char kNoNotice[] =
    "No licence notice was found beside the font: add that of the font it was made from.";

bool IsCName(const std::string& name) {
  // The empty test comes first, as the first character is looked at next.
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

std::string CArrayText(const std::vector<std::uint8_t>& bytes, const std::string& name,
                       const std::string& what, const std::string& maker,
                       const std::string& notice) {
  std::string safeNotice = notice;
  for (const char* token : {"*/", "/*"})
    for (std::size_t at = 0; (at = safeNotice.find(token, at)) != std::string::npos; at += 3)
      safeNotice.replace(at, 2, std::string(1, token[0]) + " " + token[1]);
  const std::string size = std::to_string(bytes.size());
  std::string text = "/* " + name + ": " + what + " (" + size + " bytes) as a C array, made by " +
                     maker +
                     ".\n"
                     " * Declare it where it is used as: extern const uint8_t " +
                     name + "[" + size + "];\n *\n";
  text += NoticeLines(safeNotice, " * ", kNoNotice);
  // Aligned to 4 bytes, the embedded core reads a font's glyphs a word at a time.
  text +=
      " */\n#include <stdint.h>\n\n#if defined(__GNUC__)\n__attribute__((aligned(4)))\n#endif\n"
      "const uint8_t " +
      name + "[" + size + "] = {\n";
  // An entry is 6 characters and the closing null, which fits in 8.
  char byte[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Twelve bytes a line; the last byte also ends its line, so a short line closes properly:
    // 11,008 bytes make 917 full lines and one of 4.
    if (i % 12 == 0) text += "   ";
    std::snprintf(byte, sizeof byte, " 0x%02X,", bytes[i]);
    text += byte;
    if (i % 12 == 11 || i + 1 == bytes.size()) text += "\n";
  }
  return text + "};\n";
}
