// make_face_pack: writes a face's own glyph pack (the "HBGP" format of the README's
// Glyph packs) from the BDF or PCF font the face was made from: every character the
// font draws except the precomposed syllables, which the face composes from its jamo
// glyphs: its English letters and digits, punctuation and symbols, compatibility jamo
// and Hanja. A glyph whose advance is at most 8 pixels is packed 8 wide, others 16.
// Each glyph is placed in the cell by the font's ascent and descent, as the syllables
// are (see tools/glyph_pack.h). Prints what it packed and what was cut.
//
// With --english it writes instead the face's English font: 96 glyphs for the codes
// 32..127, one byte a row, 16 rows each (1,536 bytes, as Eng.Fnt) or, with 12, 12 rows
// placed as the 12-pixel face's syllables are (tools/face_cell.h; 1,152 bytes): Galmuri11's
// capitals are 11 rows high, so one row is left below the baseline and the lowest row of
// the descenders (g, j, p, q, y) is cut rather than the capitals' tops; the six glyphs 9
// pixels wide (M, W, m, w, %, @) lose their last column. 40 ink pixels in all.
//
// usage: make_face_pack FONT OUT.Pack
//        make_face_pack --english 16|12 FONT Eng.Fnt
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/face_cell.h"
#include "tools/glyph_pack.h"
#include "tools/output_file.h"
#include "tools/syllable_source.h"

namespace {}  // namespace

// The English font: codes 32..127, 8 pixels wide, `rows` rows.
int WriteEnglish(int rows, const char* source, const char* path) {
  BitmapFont font;
  if (!ReadBitmapFont(source, font)) return 1;
  const int baseline =
      rows == 16 ? BaselineRow(font.ascent, font.descent) : TwelveRowBaseline(font);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(96) * rows, 0);
  SourceReport report;
  long cut = 0;
  std::uint8_t cell[kCellPixels];
  for (unsigned code = 32; code < 127; ++code) {
    const FontGlyph* glyph = FindGlyph(font, code);
    if (!glyph) continue;
    cut += PlaceGlyph(*glyph, baseline, cell, report);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (!cell[y * 16 + x]) continue;
        if (x >= 8 || y >= rows) {
          ++cut;
          continue;
        }
        out[(code - 32) * rows + y] |= static_cast<std::uint8_t>(0x80u >> x);
      }
  }
  if (!WriteOutputFile(path, out)) return 1;
  std::printf("%s: 96 glyphs of 8x%d, %zu bytes; %ld ink pixels cut\n", path, rows, out.size(),
              cut);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--english") == 0 &&
      (std::strcmp(argv[2], "16") == 0 || std::strcmp(argv[2], "12") == 0))
    return WriteEnglish(std::atoi(argv[2]), argv[3], argv[4]);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: make_face_pack FONT OUT.Pack\n"
                 "       make_face_pack --english 16|12 FONT Eng.Fnt\n");
    return 2;
  }
  // Every code point but the controls and the syllables the face composes.
  std::vector<std::uint32_t> wanted;
  for (std::uint32_t c = 0x20; c < 0x110000; ++c)
    if (!(c >= 0x7F && c < 0xA0) && !(c >= kFirstSyllable && c < kFirstSyllable + kSyllables))
      wanted.push_back(c);
  std::vector<PackGlyph> glyphs;
  long cut = 0;
  if (!ReadPackGlyphs(argv[1], wanted, &glyphs, &cut)) return 1;
  const std::vector<std::uint8_t> pack = BuildGlyphPack(glyphs);
  if (pack.empty()) {
    std::fprintf(stderr, "make_face_pack: %s draws nothing but syllables\n", argv[1]);
    return 1;
  }
  if (!WriteOutputFile(argv[2], pack)) return 1;
  std::printf("%s: %zu glyphs, %zu bytes; %ld glyphs cut at the cell's edge\n", argv[2],
              glyphs.size(), pack.size(), cut);
  return 0;
}
