/*
 * Measures how far a font's tallest syllable rises above the baseline, then places all its
 * syllables with that as the baseline row.
 */
#include "tools/face_cell.h"

#include <algorithm>

namespace {

bool IsSyllable(unsigned cp) { return cp >= kFirstSyllable && cp < kFirstSyllable + kSyllables; }

}  // namespace

int TwelveRowBaseline(const BitmapFont& font) {
  int above = 0;
  for (const FontGlyph& g : font.glyphs) {
    bool supported = true;
    // The box's top edge: offset -2 and height 12 give 10. Without syllables the result stays 0.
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
  return PlaceSyllables(font, 12, path, drawings, report);
}
