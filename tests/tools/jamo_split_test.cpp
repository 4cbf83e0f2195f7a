// The split of drawn syllables into their jamo, and the solver bound to it, on a font
// made for the test whose jamo have places of their own (initials top left, vowels
// top right, finals at the bottom, the places touching), so the right split is known.
#include "tools/jamo_split.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Which jamo owns pixel p of the test font: 1 initial, 2 vowel, 3 final.
int Owner(int p) {
  const int x = p % 16, y = p / 16;
  return y >= 11 ? 3 : x < 8 ? 1 : 2;
}

// Strokes in each jamo's place (three random straight ones, 3 to 6 pixels long, as a
// pixel face draws them), the same shape in every set. Strokes of neighbours may touch.
std::vector<std::uint8_t> MakePlacedFont(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> font(kJamoFontBytes, 0);
  auto draw = [&](int first, int sets, int count, int owner) {
    for (int j = 0; j < count; ++j) {
      std::vector<std::uint8_t> shape(kCellPixels, 0);
      for (int stroke = 0; stroke < 3;) {
        const int x = static_cast<int>(random() % 16), y = static_cast<int>(random() % 16);
        const bool across = random() % 2 == 0;
        const int length = 3 + static_cast<int>(random() % 4);
        const int endX = across ? x + length - 1 : x, endY = across ? y : y + length - 1;
        if (endX > 15 || endY > 15 || Owner(y * 16 + x) != owner ||
            Owner(endY * 16 + endX) != owner)
          continue;
        for (int k = 0; k < length; ++k)
          shape[(across ? y : y + k) * 16 + (across ? x + k : x)] = 1;
        ++stroke;
      }
      for (int s = 0; s < sets; ++s)
        for (int p = 0; p < kCellPixels; ++p)
          if (shape[p])
            font[(first + s * count + j) * kJamoGlyphBytes + p / 8] |=
                static_cast<std::uint8_t>(0x80u >> (p % 8));
    }
  };
  draw(0, kInitialSets, kInitials, 1);
  draw(kFirstVowelGlyph, kVowelSets, kVowels, 2);
  draw(kFirstFinalGlyph, kFinalSets, kFinals, 3);
  return font;
}

SyllableDrawings DrawAll(const std::vector<std::uint8_t>& font) {
  SyllableDrawings d = MakeSyllableDrawings();
  for (int n = 0; n < kSyllables; ++n) {
    d.drawn[n] = 1;
    const std::vector<std::uint8_t> glyph = ComposeSyllable(font, n);
    for (int p = 0; p < kCellPixels; ++p)
      d.ink[static_cast<std::size_t>(p) * kSyllables + n] = (glyph[p / 8] >> (7 - p % 8)) & 1;
  }
  return d;
}

TEST(JamoSplitTest, EachInkPixelGoesToItsJamoAndTheFittedGlyphsAreTheJamo) {
  const std::vector<std::uint8_t> font = MakePlacedFont(5);
  const SyllableDrawings d = DrawAll(font);
  const JamoSplit split = SplitSyllables(d);
  long wrong = 0, ink = 0;
  for (int n = 0; n < kSyllables; ++n)
    for (int p = 0; p < kCellPixels; ++p) {
      const int label = split.label[static_cast<std::size_t>(p) * kSyllables + n];
      if (!d.ink[static_cast<std::size_t>(p) * kSyllables + n]) {
        EXPECT_EQ(label, 0);
        continue;
      }
      ++ink;
      wrong += label != Owner(p);
    }
  // Where a short stroke touches a long one of a neighbour, the piece goes whole to the
  // neighbour in some syllables (about 1 pixel in 100 here); the masks follow the
  // majority of the syllables, so the glyphs still come out as the jamo.
  EXPECT_LT(wrong * 50, ink) << wrong << " of " << ink << " ink pixels";

  const std::vector<std::uint8_t> bits = DeriveJamoGlyphs(d, JamoMasks(split));
  EXPECT_EQ(MeasureFidelity(d, bits).exact, kSyllables);
  EXPECT_EQ(JamoFontBytes(bits), font);
  EXPECT_EQ(GlyphsWithForeignInk(split, bits), 0);

  // A stroke of a vowel carried by an initial glyph is foreign ink, counted once for
  // the glyph however many pixels it has.
  std::vector<std::uint8_t> smeared = bits;
  for (int p = 0; p < kCellPixels; ++p)
    if (Owner(p) == 2) smeared[static_cast<std::size_t>(p) * kJamoGlyphs + 3] = 1;
  EXPECT_EQ(GlyphsWithForeignInk(split, smeared), 1);
}

// A weak vowel glyph (after ㄱ, ㅊ and ㅎ alone) whose syllables draw its bar a row apart
// from one initial to the next gets no bar from the solver, which would rather miss the
// bar in all of them than draw it a row off in two. Here the twin draws ㅜ with its bar
// at row 9; the weak glyph's own ink puts the bar mostly at row 10.
TEST(JamoSplitTest, AWeakVowelGetsBackTheStrokeOfItsTwinOnlyWhereItHasNone) {
  const int weak = kFirstVowelGlyph + 13, twin = kFirstVowelGlyph + kVowels + 13;  // ㅜ
  auto at = [](int x, int y, int g) {
    return static_cast<std::size_t>(y * 16 + x) * kJamoGlyphs + g;
  };
  JamoSplit split;
  split.own.assign(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 0);
  split.other = split.own;
  split.users.assign(kJamoGlyphs, 0);
  split.twins.assign(kJamoGlyphs, -1);
  split.twins[weak] = twin;
  split.users[weak] = 3;
  std::vector<std::uint8_t> bits(split.own.size(), 0);
  for (int x = 1; x <= 13; ++x) {
    bits[at(x, 9, twin)] = 1;
    split.own[at(x, 10, weak)] = 2;  // two of the weak glyph's syllables
    split.own[at(x, 11, weak)] = 1;  // the third
  }
  for (int y = 10; y <= 14; ++y) bits[at(7, y, twin)] = 1;
  for (int y = 11; y <= 15; ++y) split.own[at(7, y, weak)] = 3;
  split.other[at(1, 10, weak)] = 5;  // the first pixel of the bar is a neighbour's
  auto withStem = [&] {
    std::vector<std::uint8_t> b = bits;
    for (int y = 11; y <= 15; ++y) b[at(7, y, weak)] = 1;
    return b;
  };

  // Without a bar: the twin's bar moved a row down to where the glyph's ink has it,
  // within the masks; the stem is there already.
  std::vector<std::uint8_t> restored = withStem();
  EXPECT_EQ(RestoreWeakVowelStrokes(split, restored), 12);
  for (int x = 1; x <= 13; ++x) EXPECT_EQ(restored[at(x, 10, weak)], x > 1) << x;
  EXPECT_EQ(GlyphsWithForeignInk(split, restored), 0);

  // With the bar a row lower than the twin's moved one: no second bar.
  std::vector<std::uint8_t> moved = withStem();
  for (int x = 1; x <= 13; ++x) moved[at(x, 11, weak)] = 1;
  EXPECT_EQ(RestoreWeakVowelStrokes(split, moved), 0);

  // A glyph that is not weak is left as it is.
  split.twins[weak] = -1;
  std::vector<std::uint8_t> plain = withStem();
  EXPECT_EQ(RestoreWeakVowelStrokes(split, plain), 0);
}

}  // namespace
