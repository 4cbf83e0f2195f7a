// The blob and weight counts of composed syllables without a drawing.
#include "tools/legibility.h"

#include <gtest/gtest.h>

namespace {

// Drawings with the one syllable 가, whose ink is a solid square of `side` pixels.
SyllableDrawings OneSquare(int side) {
  SyllableDrawings d = MakeSyllableDrawings();
  d.drawn[0] = 1;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) d.ink[static_cast<std::size_t>(y * 16 + x) * kSyllables] = 1;
  return d;
}

TEST(LegibilityTest, CountsBlobsAndWeightAgainstTheDrawings) {
  // The ㄱ of initial set 0 is a solid 3x3 square: every syllable of it has a blob,
  // and 9 pixels of ink where the one drawing has 4.
  std::vector<std::uint8_t> font(kJamoFontBytes, 0);
  for (int row = 0; row < 3; ++row) font[row * 2] = 0xE0;
  const Legibility l = MeasureLegibility(font, OneSquare(2));
  EXPECT_EQ(l.blobSize, 3);
  EXPECT_EQ(l.drawnBlobbed, 0);
  EXPECT_EQ(l.heaviestDrawn, 4);
  EXPECT_EQ(l.undrawn, kSyllables - 1);
  // ㄱ uses set 0 before ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅣ without a final: 9 syllables, 가 drawn.
  EXPECT_EQ(l.undrawnBlobbed, 8);
  EXPECT_EQ(l.undrawnHeavier, 8);
}

TEST(LegibilityTest, BlobsGrowWithTheFacesOwnStrokes) {
  // A drawing with a solid 4x4 square: squares of 3 and 4 are the face's own, 5 is a blob.
  const std::vector<std::uint8_t> blank(kJamoFontBytes, 0);
  const Legibility l = MeasureLegibility(blank, OneSquare(4));
  EXPECT_EQ(l.blobSize, 5);
  EXPECT_EQ(l.drawnBlobbed, 0);
  EXPECT_EQ(l.undrawnBlobbed, 0);
  EXPECT_EQ(l.undrawnHeavier, 0);
}

}  // namespace
