// make_eng_fnt: writes the English font ("Eng.Fnt") from GNU Unifont's 8x16 glyphs:
// 96 glyphs for the codes 32..127 in code order, 16 bytes each, one byte a row, top
// row first, leftmost pixel in the most significant bit. Code 127 (DEL) has no
// printable glyph and stays blank.
//
// usage: make_eng_fnt unifont.hex Eng.Fnt
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/output_file.h"
#include "tools/unifont_hex.h"

namespace {

constexpr unsigned kFirstCode = 32;
constexpr unsigned kLastPrintable = 126;
constexpr int kGlyphs = 96;  // 32..127
constexpr int kGlyphBytes = 16;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_eng_fnt unifont.hex Eng.Fnt\n");
    return 2;
  }
  std::vector<HexGlyph> hex;
  if (!ReadUnifontHex(argv[1], kFirstCode, kLastPrintable, hex)) return 1;
  std::vector<std::uint8_t> font(kGlyphs * kGlyphBytes, 0);
  for (unsigned code = kFirstCode; code <= kLastPrintable; ++code) {
    const HexGlyph& glyph = hex[code - kFirstCode];
    if (glyph.size() != kGlyphBytes) {
      std::fprintf(stderr, "Error: %s has no 8x16 glyph for U+%04X\n", argv[1], code);
      return 1;
    }
    std::copy(glyph.begin(), glyph.end(), font.begin() + (code - kFirstCode) * kGlyphBytes);
  }
  if (!WriteOutputFile(argv[2], font)) return 1;
  std::printf("%s: %d glyphs for the codes 32..126 from Unifont, 127 blank\n", argv[2],
              static_cast<int>(kLastPrintable - kFirstCode + 1));
  return 0;
}
