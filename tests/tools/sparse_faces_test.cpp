// Mending the fit of a font that draws only some syllables, on small hand-drawn
// fixtures: a split that gave a vowel's bar and stub to the initial, or at 12 rows its
// bar to the final, a glyph that lost its jamo's strokes, an initial too wide for the
// two uprights of ㅙ.
#include "tools/sparse_faces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kNoFinal = 0, kFinalNieun = 4, kFinalIeung = 21;
constexpr int kG = 0, kD = 3, kM = 6, kIeung = 11;  // ㄱ ㄷ ㅁ ㅇ
// ㅗ ㅘ ㅙ ㅚ ㅜ ㅝ ㅞ ㅡ
constexpr int kO = 8, kWa = 9, kWae = 10, kOe = 11, kU = 13, kWo = 14, kWe = 15, kEu = 18;

// A 16-row picture, a row a string: '.' no ink, I V F the ink of the initial, the vowel,
// the final; returns the labels as JamoSplit keeps them (0 none, 1 to 3).
std::vector<std::uint8_t> Labels(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> labels(kCellPixels, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = rows[y][x];
      labels[y * 16 + x] = c == 'I' ? 1 : c == 'V' ? 2 : c == 'F' ? 3 : 0;
    }
  return labels;
}

// Drawings and a split that hold syllable n drawn with these labels as its ink.
void Put(int n, const std::vector<std::uint8_t>& labels, SyllableDrawings& d, JamoSplit& split) {
  d.drawn[n] = 1;
  for (int p = 0; p < kCellPixels; ++p) {
    d.ink[InkAt(p, n)] = labels[p] != 0;
    split.label[InkAt(p, n)] = labels[p];
  }
}

JamoSplit EmptySplit() {
  JamoSplit split;
  split.label.assign(static_cast<std::size_t>(kCellPixels) * kSyllables, 0);
  split.own.assign(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 0);
  split.other.assign(split.own.size(), 0);
  split.users.assign(kJamoGlyphs, 0);
  return split;
}

// 동 as a face draws it: ㄷ, the stub of ㅗ touching it, the bar, the final ㅇ.
const std::vector<std::string> kDong = {
    "................", "...IIIIIIIIIII..", "...I............", "...I............",
    "....IIIIIIIIII..", "........V.......", "........V.......", "..VVVVVVVVVVVVV.",
    "................", "................", ".....FFFFFFF....", "...FF.......FF..",
    "...F.........F..", "...FF.......FF..", ".....FFFFFFF....", "................"};
// 두: ㄷ, the bar, the stub of ㅜ hanging from it.
const std::vector<std::string> kDu = {
    "................", "...IIIIIIIIIII..", "...I............", "...I............",
    "...I............", "...I............", "....IIIIIIIIII..", "................",
    "................", ".VVVVVVVVVVVVV..", ".......V........", ".......V........",
    ".......V........", ".......V........", ".......V........", "................"};
// 그: ㄱ and the bar alone.
const std::vector<std::string> kGeu = {
    "................", "..IIIIIIIIII....", "............I...", "............I...",
    "............I...", "............I...", "...........I....", "................",
    ".VVVVVVVVVVVVV..", "................", "................", "................",
    "................", "................", "................", "................"};

// 웨 as a 12-row face draws it, 12 columns wide: the inner upright of ㅞ stands left of
// the middle of the cell's 16 columns.
const std::vector<std::string> kWe12 = {
    ".IIII..V.V......", "I....I.V.V......", "I....I.V.V......", "I....I.V.V......",
    ".IIII..V.V......", ".......V.V......", "VVVVVV.V.V......", "..V....V.V......",
    "..V..VVV.V......", "..V....V.V......", "..V....V.V......", "................",
    "................", "................", "................", "................"};

// The split, misled by few drawings, gave the vowel's bar and stubs to the initial (and
// the final's stroke under a ㅜ to the initial); FixHorizontalVowels gives each pixel
// back to its jamo, and the masks follow: the vowel glyph may have ink on its bar.
TEST(SparseFacesTest, TheBarAndStubsOfAVowelUnderTheInitialAreTheVowels) {
  const struct {
    const char* name;
    int initial, vowel, final;
    const std::vector<std::string>& picture;
    int width, bar;  // the columns the face draws in; a pixel of the bar
  } cases[] = {
      {"dong", kD, kO, kFinalIeung, kDong, 16, 7 * 16 + 5},
      {"du", kD, kU, kNoFinal, kDu, 16, 9 * 16 + 5},
      {"geu", kG, kEu, kNoFinal, kGeu, 16, 8 * 16 + 5},
      {"we", kIeung, kWe, kNoFinal, kWe12, 12, 6 * 16 + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyllableDrawings d = MakeSyllableDrawings();
    JamoSplit split = EmptySplit();
    const std::vector<std::uint8_t> want = Labels(c.picture);
    std::vector<std::uint8_t> misled = want;
    for (int p = 0; p < kCellPixels; ++p)
      if (misled[p] != 0 && (misled[p] != 3 || p % 16 == 13)) misled[p] = 1;
    const int n = SyllableNumber(c.initial, c.vowel, c.final);
    Put(n, misled, d, split);
    EXPECT_GT(FixHorizontalVowels(d, split, c.width), 0);
    for (int p = 0; p < kCellPixels; ++p)
      EXPECT_EQ(split.label[InkAt(p, n)], want[p]) << "row " << p / 16 << ", column " << p % 16;
    int glyphs[3];
    SyllableJamoGlyphs(n, glyphs[0], glyphs[1], glyphs[2]);
    const std::vector<std::uint8_t> allowed = JamoMasks(split);
    EXPECT_TRUE(allowed[BitAt(c.bar, glyphs[1])]);
    EXPECT_FALSE(allowed[BitAt(c.bar, glyphs[0])]);
  }
}

// 왼 and 뭔 as a 12-row face draws them (the last four rows blank). In 왼 a row free of
// ink but for the upright of ㅚ parts the final ㄴ from the bar above it; in 뭔 the stub
// of ㅜ runs down beside the final, and no row parts them.
const std::vector<std::string> kOen = {
    "..IIII...V......", ".I....I..V......", ".I....I..V......", "..IIII...V......",
    "....V....V......", "VVVVVVVV.V......", ".........V......", ".F.......V......",
    ".F..............", ".F..............", ".FFFFFFFFF......", "................",
    "................", "................", "................", "................"};
const std::vector<std::string> kMwon = {
    ".IIIIII..V......", ".I....I..V......", ".IIIIII..V......", ".........V......",
    "VVVVVVVV.V......", "...V.....V......", "...V...VVV......", ".F.V.....V......",
    ".F..............", ".F..............", ".FFFFFFFFF......", "................",
    "................", "................", "................", "................"};

// At 12 rows the split gave the bar (and in 왼 the upright's foot) to the final;
// SeparateFinals gives the final what lies below the free row and the rest back to the
// initial, and FixHorizontalVowels then parts the vowel from the initial. Where no row
// parts the final from the rest, the labels stand.
TEST(SparseFacesTest, TheFinalIsWhatLiesBelowTheRowThatPartsItFromTheRest) {
  const struct {
    const char* name;
    int initial, vowel;
    const std::vector<std::string>& picture;
    bool parted;
  } cases[] = {
      {"oen", kIeung, kOe, kOen, true},
      {"mwon", kM, kWo, kMwon, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyllableDrawings d = MakeSyllableDrawings();
    JamoSplit split = EmptySplit();
    const std::vector<std::uint8_t> want = Labels(c.picture);
    std::vector<std::uint8_t> misled = want;
    for (int p = 0; p < kCellPixels; ++p)
      if (misled[p] != 0 && p / 16 >= 5 && (p % 16 != 9 || p / 16 == 6)) misled[p] = 3;
    const int n = SyllableNumber(c.initial, c.vowel, kFinalNieun);
    Put(n, misled, d, split);
    EXPECT_EQ(SeparateFinals(d, split, 12) > 0, c.parted);
    if (!c.parted) {
      for (int p = 0; p < kCellPixels; ++p) EXPECT_EQ(split.label[InkAt(p, n)], misled[p]) << p;
      continue;
    }
    FixHorizontalVowels(d, split, 12);
    for (int p = 0; p < kCellPixels; ++p)
      EXPECT_EQ(split.label[InkAt(p, n)], want[p]) << "row " << p / 16 << ", column " << p % 16;
  }
}

// A glyph the fit left without most of its jamo's strokes becomes the jamo's typical
// drawing; one that only lost a thin stroke gets that stroke back (all of it, up to the
// bar it stands on); one that has its strokes stays as it is.
TEST(SparseFacesTest, AGlyphThatLostItsStrokesGetsThemBack) {
  SyllableDrawings d = MakeSyllableDrawings();
  JamoSplit split = EmptySplit();
  const std::vector<std::uint8_t> dong = Labels(kDong);
  const int n = SyllableNumber(kD, kO, kFinalIeung);
  Put(n, dong, d, split);
  FixHorizontalVowels(d, split);  // counts own and other
  int glyphs[3];
  SyllableJamoGlyphs(n, glyphs[0], glyphs[1], glyphs[2]);

  // The initial blank; the vowel without its stub; the final as drawn.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 0);
  for (int p = 0; p < kCellPixels; ++p) {
    if (dong[p] == 3) bits[BitAt(p, glyphs[2])] = 1;
    if (dong[p] == 2 && p / 16 == 7) bits[BitAt(p, glyphs[1])] = 1;
  }
  const std::vector<std::uint8_t> final = bits;
  EXPECT_EQ(MendLostStrokes(d, split, bits), 2);
  for (int p = 0; p < kCellPixels; ++p) {
    EXPECT_EQ(bits[BitAt(p, glyphs[0])], dong[p] == 1) << p;
    EXPECT_EQ(bits[BitAt(p, glyphs[1])], dong[p] == 2) << p;
    EXPECT_EQ(bits[BitAt(p, glyphs[2])], final[BitAt(p, glyphs[2])]) << p;
  }
}

// Initial set 7 stands beside ㅘ and ㅙ (with a final): the initial takes the drawing
// beside ㅙ, which leaves room for its two uprights.
TEST(SparseFacesTest, InitialsBesideCompoundVowelsTakeTheDrawingBesideTwoUprights) {
  SyllableDrawings d = MakeSyllableDrawings();
  JamoSplit split = EmptySplit();
  auto gieok = [](int width) {
    std::vector<std::uint8_t> labels(kCellPixels, 0);
    for (int x = 2; x < 2 + width; ++x) labels[16 + x] = 1;
    for (int y = 2; y < 6; ++y) labels[y * 16 + 1 + width] = 1;
    return labels;
  };
  const int wide = SyllableNumber(kG, kWa, kFinalIeung);
  const int narrow = SyllableNumber(kG, kWae, kFinalIeung);
  Put(wide, gieok(8), d, split);
  Put(SyllableNumber(kG, kWa, 1), gieok(8), d, split);
  Put(narrow, gieok(5), d, split);
  int glyphs[3];
  SyllableJamoGlyphs(narrow, glyphs[0], glyphs[1], glyphs[2]);
  for (int p = 0; p < kCellPixels; ++p) split.own[BitAt(p, glyphs[0])] = 1;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(kCellPixels) * kJamoGlyphs, 0);
  const std::vector<std::uint8_t> wideShape = gieok(8);
  for (int p = 0; p < kCellPixels; ++p) bits[BitAt(p, glyphs[0])] = wideShape[p];
  EXPECT_GE(NarrowCompoundInitials(d, split, bits), 1);
  const std::vector<std::uint8_t> narrowShape = gieok(5);
  for (int p = 0; p < kCellPixels; ++p) EXPECT_EQ(bits[BitAt(p, glyphs[0])], narrowShape[p]) << p;
}

}  // namespace
