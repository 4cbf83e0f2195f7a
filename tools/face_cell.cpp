#include "tools/face_cell.h"

#include <algorithm>
#include <cstdio>

#include "tools/tool_error.h"

namespace {

bool IsSyllable(unsigned cp) { return cp >= kFirstSyllable && cp < kFirstSyllable + kSyllables; }

}  // namespace

int TwelveRowBaseline(const BitmapFont& font) {
  int above = 0;
  for (const FontGlyph& g : font.glyphs) {
    bool supported = true;
    if (IsSyllable(GlyphUnicode(font, g.code, supported)))
      above = std::max(above, g.yOffset + g.height);
  }
  return above;
}

bool ReadTwelveRowDrawings(const std::string& path, SyllableDrawings& drawings,
                           SourceReport& report) {
  drawings = MakeSyllableDrawings();
  report = SourceReport();
  BitmapFont font;
  if (!ReadBitmapFont(path, font)) return false;
  report.baselineRow = TwelveRowBaseline(font);
  std::uint8_t cell[kCellPixels];
  for (const FontGlyph& glyph : font.glyphs) {
    bool supported = true;
    const unsigned unicode = GlyphUnicode(font, glyph.code, supported);
    if (!IsSyllable(unicode)) continue;
    const int n = static_cast<int>(unicode - kFirstSyllable);
    if (drawings.drawn[n]) continue;
    long cut = PlaceGlyph(glyph, report.baselineRow, cell, report);
    for (int p = 12 * 16; p < kCellPixels; ++p)
      if (cell[p]) ++cut, ++report.cutBottom, cell[p] = 0;
    report.cutPixels += cut;
    report.cutGlyphs += cut > 0;
    drawings.drawn[n] = 1;
    ++report.syllables;
    for (int p = 0; p < kCellPixels; ++p)
      drawings.ink[static_cast<std::size_t>(p) * kSyllables + n] = cell[p];
  }
  if (report.syllables == 0) {
    std::fprintf(stderr, "%s%s draws none of the syllables U+AC00..U+D7A3\n", ToolErrorPrefix(),
                 path.c_str());
    return false;
  }
  return true;
}
