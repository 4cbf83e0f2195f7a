/*
 * Scans the file line by line, passing over lines that give no code point of the range, and
 * decodes the rest into a table indexed by code point minus first. It stops at the first malformed
 * glyph, leaving the earlier ones in the table.
 */
#include "tools/unifont_hex.h"

#include <cstdio>
#include <fstream>

#include "tools/tool_error.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ReadUnifontHex(const std::string& path, unsigned first, unsigned last,
                    std::vector<HexGlyph>& glyphs) {
  // Needs first <= last, or the unsigned size wraps.
  glyphs.assign(last - first + 1, HexGlyph());
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%scan't open %s\n", ToolErrorPrefix(), path.c_str());
    return false;
  }
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // A CR LF file would otherwise count 33 or 65 digits.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(':');
    // At most six digits keep the code within 24 bits, so it can't overflow.
    if (colon == std::string::npos || colon == 0 || colon > 6) continue;
    unsigned code = 0;
    bool isCode = true;
    for (std::size_t i = 0; i < colon; ++i) {
      const int digit = HexDigit(line[i]);
      if (digit < 0) isCode = false;
      code = code * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
    }
    if (!isCode || code < first || code > last) continue;
    const std::size_t digits = line.size() - colon - 1;
    if (digits != 32 && digits != 64) {
      std::fprintf(stderr, "%s%s:%d: glyph of U+%04X has %zu digits, not 32 or 64\n",
                   ToolErrorPrefix(), path.c_str(), lineNumber, code, digits);
      return false;
    }
    HexGlyph glyph(digits / 2);
    for (std::size_t i = 0; i < glyph.size(); ++i) {
      const int high = HexDigit(line[colon + 1 + 2 * i]);
      const int low = HexDigit(line[colon + 2 + 2 * i]);
      if (high < 0 || low < 0) {
        std::fprintf(stderr, "%s%s:%d: bad hex digit in the glyph of U+%04X\n", ToolErrorPrefix(),
                     path.c_str(), lineNumber, code);
        return false;
      }
      glyph[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    // A repeated code point replaces the earlier glyph; with first 0x20, U+0041 lands in entry 33.
    glyphs[code - first] = std::move(glyph);
  }
  // The loop also ends at end of file; bad() singles out a read error.
  if (in.bad()) {
    std::fprintf(stderr, "%scan't read %s\n", ToolErrorPrefix(), path.c_str());
    return false;
  }
  return true;
}
