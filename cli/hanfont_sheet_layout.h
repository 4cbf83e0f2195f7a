// The layout shared by the sheet and the comparison: the 344 jamo glyphs drawn set
// by set, one labelled row a set, each glyph on a pale 16x16 cell.
#pragma once

#include <string>
#include <vector>

#include "image/image.h"

// Pixels of the layout: a margin round everything, a label column, glyph pitch.
constexpr int SHEET_MARGIN = 8;
constexpr int SHEET_LABEL_WIDTH = 80;  // ten characters
constexpr int SHEET_PITCH = 18;        // 16 pixels and a gap of 2
constexpr int SHEET_WIDTH = 2 * SHEET_MARGIN + SHEET_LABEL_WIDTH + 27 * SHEET_PITCH;
// Rows of the jamo section: 8 initial, 4 vowel and 4 final sets.
constexpr int SHEET_JAMO_ROWS = 16;

// Returns the label of jamo row `row` (0..15): "initial 0" ... "final 3".
std::string JamoRowLabel(int row);

// Returns the glyph numbers of jamo row `row`, in jamo order.
std::vector<int> JamoRowGlyphs(int row);

// Draws the pale cell behind a glyph at (x, y) of the 24-bit `image`.
void PlotCell(DibImage* image, int x, int y);
