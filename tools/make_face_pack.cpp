// make_face_pack: writes a face's own glyph pack (the "HBGP" format of the README's
// Glyph packs) from the BDF or PCF font the face was made from: every character the
// font draws except the precomposed syllables, which the face composes from its jamo
// glyphs: its English letters and digits, punctuation and symbols, compatibility jamo
// and Hanja. A glyph whose advance is at most 8 pixels is packed 8 wide, others 16.
// Each glyph is placed in the cell by the font's ascent and descent, as the syllables
// are (see tools/syllable_source.h), or with --rows 12 in a 12-row cell by the same
// baseline as the 12-pixel face's syllables. Prints what it packed and what was cut.
//
// With --english it writes instead the face's English font: 96 glyphs for the codes
// 32..127, one byte a row, 16 rows each (1,536 bytes, as Eng.Fnt) or, with 12, 12 rows
// placed as with --rows 12 (1,152 bytes).
//
// usage: make_face_pack FONT OUT.Pack [--rows 12]
//        make_face_pack --english 16|12 FONT Eng.Fnt
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/face_cell.h"
#include "tools/output_file.h"
#include "tools/syllable_source.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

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
  int rows = 16;
  if (argc == 5 && std::strcmp(argv[3], "--rows") == 0 && std::strcmp(argv[4], "12") == 0)
    rows = 12;
  else if (argc != 3) {
    std::fprintf(stderr,
                 "usage: make_face_pack FONT OUT.Pack [--rows 12]\n"
                 "       make_face_pack --english 16|12 FONT Eng.Fnt\n");
    return 2;
  }
  BitmapFont font;
  if (!ReadBitmapFont(argv[1], font)) return 1;
  const int baseline =
      rows == 16 ? BaselineRow(font.ascent, font.descent) : TwelveRowBaseline(font);
  struct Packed {
    unsigned codepoint;
    int width;
    std::vector<std::uint8_t> rows;
  };
  std::vector<Packed> packed;
  std::set<unsigned> seen;
  SourceReport report;
  long cutGlyphs = 0, cutPixels = 0;
  std::uint8_t cell[kCellPixels];
  for (const FontGlyph& glyph : font.glyphs) {
    bool supported = true;
    const unsigned cp = GlyphUnicode(font, glyph.code, supported);
    if (!supported) {
      std::fprintf(stderr,
                   "make_face_pack: %s: charset %s-%s is neither ISO10646 nor KSC5601.1987\n",
                   argv[1], font.registry.c_str(), font.encoding.c_str());
      return 1;
    }
    // Controls, the syllables the face composes, and what no pack may hold.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp > 0xFFFFFF ||
        (cp >= kFirstSyllable && cp < kFirstSyllable + kSyllables))
      continue;
    if (!seen.insert(cp).second) continue;  // the first glyph of a code counts
    const int width = glyph.advance <= 8 ? 8 : 16;
    long cut = PlaceGlyph(glyph, baseline, cell, report);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (cell[y * 16 + x] && (x >= width || y >= rows)) ++cut;
    cutPixels += cut;
    cutGlyphs += cut > 0;
    Packed p{cp, width, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * (width / 8), 0)};
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x)
        if (cell[y * 16 + x])
          p.rows[static_cast<std::size_t>(y) * (width / 8) + x / 8] |=
              static_cast<std::uint8_t>(0x80u >> (x % 8));
    packed.push_back(std::move(p));
  }
  // The readers sort glyphs by code; a KS X 1001 font's Unicode order may differ.
  std::sort(packed.begin(), packed.end(),
            [](const Packed& a, const Packed& b) { return a.codepoint < b.codepoint; });
  std::vector<std::uint8_t> out(16 + 8 * packed.size(), 0);
  std::memcpy(out.data(), "HBGP", 4);
  out[4] = 1;
  out[5] = static_cast<std::uint8_t>(rows);
  Put32(out, 8, static_cast<std::uint32_t>(packed.size()));
  for (std::size_t i = 0; i < packed.size(); ++i) {
    Put32(out, 16 + 8 * i, packed[i].codepoint | static_cast<std::uint32_t>(packed[i].width) << 24);
    Put32(out, 20 + 8 * i, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), packed[i].rows.begin(), packed[i].rows.end());
  }
  if (!WriteOutputFile(argv[2], out)) return 1;
  std::printf("%s: %zu glyphs, %zu bytes, %d rows; %ld glyphs cut (%ld ink pixels)\n", argv[2],
              packed.size(), out.size(), rows, cutGlyphs, cutPixels);
  return 0;
}
