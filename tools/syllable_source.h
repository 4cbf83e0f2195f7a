// Syllable drawings from a font file: GNU Unifont's .hex, or a BDF or PCF font in
// ISO10646-1 (Unicode) or KSC5601.1987 (KS X 1001) encoding. Each glyph is placed
// in the 16x16 cell by the font's ascent and descent; what falls outside is cut and
// counted.
#pragma once

#include <string>

#include "tools/bitmap_font.h"
#include "tools/jamo_solver.h"

// What reading the drawings found.
struct SourceReport {
  long syllables = 0;  // precomposed syllables with a glyph
  long cutGlyphs = 0;  // of those, glyphs with ink outside the cell
  long cutPixels = 0;  // ink pixels outside the cell, all glyphs together
  long cutTop = 0, cutBottom = 0, cutLeft = 0, cutRight = 0;  // the same by edge
  int baselineRow = 0;  // cell row just below the baseline (BDF and PCF fonts)
};

// Returns the cell row just below the baseline for a font of this ascent and
// descent: the descent's rows at the bottom, a spare row (when ascent + descent is
// below 16) at the top, rows beyond 16 taken from both ends, one more from the top.
int BaselineRow(int ascent, int descent);

// Places `glyph` in a 16x16 cell (256 pixels, row by row, 0 or 1) whose baseline
// lies just above `baselineRow`, the glyph's origin at column 0. Returns the ink
// pixels that fall outside, and counts them by edge into `report` (a pixel beyond a
// corner counts once, at the top or bottom).
long PlaceGlyph(const FontGlyph& glyph, int baselineRow, std::uint8_t* cell, SourceReport& report);

// Returns the Unicode code point of a KS X 1001 code (row and column bytes,
// 0x21..0x7E each) through the system's iconv from EUC-KR, or 0 when it has none.
unsigned KsToUnicode(unsigned code);

// Returns the Unicode code point of a glyph code of `font`'s encoding, or 0 when it
// has none: ISO10646 codes as they are (also when the font names no charset),
// KSC5601.1987 codes (row and column bytes, 0x21..0x7E or 0xA1..0xFE) through the
// system's iconv from EUC-KR. `supported` is set false when the charset is neither.
unsigned GlyphUnicode(const BitmapFont& font, unsigned code, bool& supported);

// Whether GlyphUnicode reads `font`'s charset; says on stderr, naming `path`, when
// it does not.
bool CheckCharset(const BitmapFont& font, const std::string& path);

// Places the first glyph of each syllable of `font` in its cell by
// report.baselineRow (PlaceGlyph) into `drawings`, keeping the cell's top `rows`
// rows: ink below them is cut and counted at the bottom. Counts the syllables and
// the cuts in `report`. Returns false, with a message on stderr naming `path`,
// when it placed no syllable.
bool PlaceSyllables(const BitmapFont& font, int rows, const std::string& path,
                    SyllableDrawings& drawings, SourceReport& report);

// Reads the syllable drawings of the font file at `path` into `drawings` (ink and
// drawn), a .hex file told by its name, others by their contents. Returns false, with
// a message on stderr, when the file can't be read, has an unsupported charset or
// draws no syllable.
bool ReadSyllableDrawings(const std::string& path, SyllableDrawings& drawings,
                          SourceReport& report);
