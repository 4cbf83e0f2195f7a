// The jamo solver on fonts made for the test: syllables composed from known jamo, of
// which only some are drawn, so that the right answer is known.
#include "tools/jamo_solver.h"

#include <gtest/gtest.h>

#include <random>

#include "core/hanbitmap_core.h"

namespace {

// A font whose glyphs are sparse random dots; the same jamo has the same shape in
// every set, so "the same jamo in the nearest set" is that shape too.
std::vector<std::uint8_t> MakeDotFont(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> shape(kJamoGlyphBytes * (kInitials + kVowels + kFinals));
  for (std::uint8_t& byte : shape) byte = static_cast<std::uint8_t>(random() & random() & random());
  std::vector<std::uint8_t> font(kJamoFontBytes);
  auto copy = [&](int glyph, int jamoShape) {
    std::copy_n(&shape[jamoShape * kJamoGlyphBytes], kJamoGlyphBytes,
                &font[glyph * kJamoGlyphBytes]);
  };
  for (int s = 0; s < kInitialSets; ++s)
    for (int j = 0; j < kInitials; ++j) copy(s * kInitials + j, j);
  for (int s = 0; s < kVowelSets; ++s)
    for (int j = 0; j < kVowels; ++j) copy(kFirstVowelGlyph + s * kVowels + j, kInitials + j);
  for (int s = 0; s < kFinalSets; ++s)
    for (int j = 0; j < kFinals; ++j)
      copy(kFirstFinalGlyph + s * kFinals + j, kInitials + kVowels + j);
  return font;
}

// Drawings of the syllables for which `drawn` says so, composed from `font`.
SyllableDrawings Draw(const std::vector<std::uint8_t>& font, const std::vector<bool>& drawn) {
  SyllableDrawings d = MakeSyllableDrawings();
  for (int n = 0; n < kSyllables; ++n) {
    if (!drawn[n]) continue;
    d.drawn[n] = 1;
    const std::vector<std::uint8_t> glyph = ComposeSyllable(font, n);
    for (int p = 0; p < kCellPixels; ++p)
      d.ink[static_cast<std::size_t>(p) * kSyllables + n] = (glyph[p / 8] >> (7 - p % 8)) & 1;
  }
  return d;
}

TEST(JamoSolverTest, DrawnSubsetComesOutExactAndUnusedGlyphsTakeTheirJamosShape) {
  const std::vector<std::uint8_t> font = MakeDotFont(7);
  // Every syllable with a final ㄴ (final 4) is left undrawn, so no drawn syllable
  // uses a ㄴ final glyph; and every syllable of initial ㄱ (0) with vowel ㅏ (0): the
  // initial glyph of that set is used by ㄱ with other vowels still.
  std::vector<bool> drawn(kSyllables, false);
  for (int l = 0; l < kInitials; ++l)
    for (int v = 0; v < kVowels; ++v)
      for (int t = 0; t <= kFinals; ++t)
        drawn[SyllableNumber(l, v, t)] =
            t != 4 && !(l == 0 && v == 0) && (l * 7 + v * 3 + t) % 3 == 0;
  const SyllableDrawings d = Draw(font, drawn);
  const std::vector<std::uint8_t> bits = DeriveJamoGlyphs(d);
  const Fidelity f = MeasureFidelity(d, bits);
  EXPECT_GT(f.drawn, 3000);
  EXPECT_EQ(f.exact, f.drawn);
  EXPECT_EQ(f.wrongPixels, 0);
  EXPECT_GE(f.unusedGlyphs, kFinalSets);  // the four ㄴ finals at least

  // No set has a drawn ㄴ final to copy from, so those glyphs stay blank rather than
  // get ink that no drawing asked for.
  const std::vector<std::uint8_t> out = JamoFontBytes(bits);
  ASSERT_EQ(out.size(), static_cast<std::size_t>(kJamoFontBytes));
  for (int s = 0; s < kFinalSets; ++s)
    for (int i = 0; i < kJamoGlyphBytes; ++i)
      EXPECT_EQ(out[(kFirstFinalGlyph + s * kFinals + 3) * kJamoGlyphBytes + i], 0);
}

TEST(JamoSolverTest, GlyphUnusedInOneSetIsCopiedFromTheNearestSet) {
  const std::vector<std::uint8_t> font = MakeDotFont(11);
  // Leave out every syllable that uses initial set 0 for ㅋ (15): set 0 is the set of
  // ㅋ before ㅏ-like vowels without a final.
  std::vector<bool> drawn(kSyllables, true);
  int initial = 0, vowel = 0, final = 0;
  SyllableJamoGlyphs(SyllableNumber(15, 0, 0), initial, vowel, final);
  ASSERT_EQ(initial, 15);  // set 0, jamo 15
  for (int n = 0; n < kSyllables; ++n) {
    int i = 0, v = 0, t = 0;
    SyllableJamoGlyphs(n, i, v, t);
    if (i == initial) drawn[n] = false;
  }
  const SyllableDrawings d = Draw(font, drawn);
  const std::vector<std::uint8_t> bits = DeriveJamoGlyphs(d);
  EXPECT_EQ(MeasureFidelity(d, bits).unusedGlyphs, 1);
  const std::vector<std::uint8_t> out = JamoFontBytes(bits);
  // Every set draws ㅋ alike, so the copy is exactly the shape the syllables had.
  for (int i = 0; i < kJamoGlyphBytes; ++i)
    EXPECT_EQ(out[initial * kJamoGlyphBytes + i], font[initial * kJamoGlyphBytes + i]) << i;
  // And the undrawn syllables that use it compose as in the source font.
  for (const int v : {0, 2, 20})
    EXPECT_EQ(ComposeSyllable(out, SyllableNumber(15, v, 0)),
              ComposeSyllable(font, SyllableNumber(15, v, 0)));
}

}  // namespace

// The glyph numbers the tools count in at compile time are the core's offsets in
// the font file, and the solver composes with the core's variant sets: syllable
// n takes the glyphs the rule book names for it.
TEST(JamoSolver, GlyphNumbersAndSetsAreTheCoresRules) {
  const struct {
    int group, sets, glyphs, first;
  } groups[] = {{HAN_CORE_INITIAL, kInitialSets, kInitials, 0},
                {HAN_CORE_VOWEL, kVowelSets, kVowels, kFirstVowelGlyph},
                {HAN_CORE_FINAL, kFinalSets, kFinals, kFirstFinalGlyph}};
  for (const auto& g : groups)
    for (int s = 0; s < g.sets; ++s)
      for (int j = 0; j < g.glyphs; ++j)
        ASSERT_EQ(han_core_jamo_offset(g.group, s, j + 1),
                  static_cast<std::uint32_t>((g.first + s * g.glyphs + j) * kJamoGlyphBytes));
  EXPECT_EQ(han_core_jamo_offset(HAN_CORE_FINAL, kFinalSets - 1, kFinals) + kJamoGlyphBytes,
            static_cast<std::uint32_t>(kJamoFontBytes));

  for (const char32_t syllable : {U'가', U'한', U'글', U'뷁', U'힣', U'쐈'}) {
    const int n = static_cast<int>(syllable - kFirstSyllable);
    HanCoreJamo jamo;
    ASSERT_EQ(han_core_jamo_of_codepoint(syllable, &jamo), 1);
    std::uint8_t sets[3];
    han_core_jamo_sets(&jamo, sets);
    int initial = 0, vowel = 0, final = 0;
    SyllableJamoGlyphs(n, initial, vowel, final);
    EXPECT_EQ(initial * kJamoGlyphBytes,
              han_core_jamo_offset(HAN_CORE_INITIAL, sets[0], jamo.initial));
    EXPECT_EQ(vowel * kJamoGlyphBytes, han_core_jamo_offset(HAN_CORE_VOWEL, sets[1], jamo.vowel));
    if (jamo.final == 0)
      EXPECT_EQ(final, -1);
    else
      EXPECT_EQ(final * kJamoGlyphBytes, han_core_jamo_offset(HAN_CORE_FINAL, sets[2], jamo.final));
  }
}
