/*
 * Splits a jamo row number into initial, vowel and final ranges, for the label and the glyph
 * numbers alike, and paints the cell behind a glyph.
 */
#include "cli/hanfont_sheet_layout.h"

#include "tools/jamo_solver.h"

std::string JamoRowLabel(int row) {
  if (row < kInitialSets) return "initial " + std::to_string(row);
  if (row < kInitialSets + kVowelSets) return "vowel " + std::to_string(row - kInitialSets);
  // With 8 initial and 4 vowel sets, row 13 gives 13 - 8 - 4, "final 1".
  return "final " + std::to_string(row - kInitialSets - kVowelSets);
}

std::vector<int> JamoRowGlyphs(int row) {
  std::vector<int> glyphs;
  if (row < kInitialSets) {
    for (int j = 0; j < kInitials; ++j) glyphs.push_back(row * kInitials + j);
  } else if (row < kInitialSets + kVowelSets) {
    for (int j = 0; j < kVowels; ++j)
      glyphs.push_back(kFirstVowelGlyph + (row - kInitialSets) * kVowels + j);
  } else {
    for (int j = 0; j < kFinals; ++j)
      glyphs.push_back(kFirstFinalGlyph + (row - kInitialSets - kVowelSets) * kFinals + j);
  }
  return glyphs;
}

void PlotCell(DibImage* image, int x, int y) {
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 16; ++column) {
      const int px = x + column, py = y + row;
      // Clips pixel by pixel, so a cell partly outside the image still draws its visible part.
      if (px < 0 || py < 0 || px >= image->width || py >= image->height) continue;
      // Widened before multiplying, so the row offset isn't computed in int.
      std::uint8_t* pixel = image->pixels + static_cast<std::size_t>(py) * image->stride + px * 3;
      pixel[0] = pixel[1] = pixel[2] = 0xEC;
    }
}
