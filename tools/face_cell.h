// The 12-pixel face: its syllables drawn in a cell 16 pixels wide and 12 rows high,
// held in the top 12 rows of the solver's 16x16 cells (the last four rows stay blank),
// so that the same jamo fitting and solver make its 8x4x4 font.
#pragma once

#include <string>

#include "tools/bitmap_font.h"
#include "tools/syllable_source.h"

// The cell row just below the baseline that puts the ink of the font's syllables into
// rows 0..11: the height of the tallest syllable above the baseline.
int TwelveRowBaseline(const BitmapFont& font);

// Reads the syllable drawings of the font file at `path` (BDF or PCF) into the top 12
// rows of `drawings`, placed by TwelveRowBaseline; ink below row 11 is cut and counted
// (at the bottom) in `report`. Returns false, with a message on stderr, as
// ReadSyllableDrawings does.
bool ReadTwelveRowDrawings(const std::string& path, SyllableDrawings& drawings,
                           SourceReport& report);
