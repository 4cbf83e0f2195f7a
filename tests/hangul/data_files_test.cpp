// The data files that the build makes into the run folder: sizes, the code table's
// correspondence and placeholders, the English glyphs, a Hangul glyph's layout and
// the demo text's Johab. Read straight from the files, without the library.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hangul/jamo_tables.h"
#include "tests/support/test_support.h"

namespace {

std::string RunFile(const std::string& name) { return ReadFile(RunDir() + "/" + name); }

int Byte(const std::string& bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes.at(offset));
}

constexpr std::size_t kJohabToKs = 0;
constexpr std::size_t kKsToJohab = 65536;

// The output code of the entry of input (lead, trail) in the table at `table`.
int Entry(const std::string& code, std::size_t table, int lead, int trail) {
  const std::size_t offset = table + 512 * (lead - 0x80) + 2 * trail;
  return Byte(code, offset) << 8 | Byte(code, offset + 1);
}

// Whether a Johab code composes into a syllable: an initial and a vowel, and a final
// field that is either the fill value or a final.
bool IsJohabSyllable(int code) {
  const int finalField = code & 31;
  return (code & 0x8000) != 0 && InitialIndexTable[(code >> 10) & 31] != 0 &&
         VowelIndexTable[(code >> 5) & 31] != 0 &&
         (finalField == 1 || FinalIndexTable[finalField] != 0);
}

TEST(DataFiles, HaveTheirFormatsSizes) {
  const struct {
    const char* name;
    std::size_t size;
  } cases[] = {{"Han.Fnt", 11008}, {"Eng.Fnt", 1536}, {"Code.Dat", 131072}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(FileExists(RunDir() + "/" + c.name));
    EXPECT_EQ(RunFile(c.name).size(), c.size);
  }
}

TEST(DataFiles, CodeTableHoldsTheCorrespondenceAndNoZeroByte) {
  const std::string code = RunFile("Code.Dat");
  ASSERT_EQ(code.size(), 131072u);
  const struct {
    const char* what;
    std::size_t table;
    int lead, trail, expected;
  } cases[] = {
      {"ga, KS to Johab", kKsToJohab, 0xB0, 0xA1, 0x8861},
      {"ga, Johab to KS", kJohabToKs, 0x88, 0x61, 0xB0A1},
      {"no KS code: blank cell", kKsToJohab, 0x80, 0x00, 0x8441},
      {"ttom, not in KS: full-width space", kJohabToKs, 0x99, 0xB1, 0xA1A1},
      {"gak", kKsToJohab, 0xB0, 0xA2, 0x8862},
      {"hing, the last KS syllable", kKsToJohab, 0xC8, 0xFE, 0xD3B7},
      {"hing back", kJohabToKs, 0xD3, 0xB7, 0xC8FE},
      {"ggwaeng", kKsToJohab, 0xB2, 0xD1, 0x8DF7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Entry(code, c.table, c.lead, c.trail), c.expected);
  }
  // The library takes a zero here for "table not loaded".
  EXPECT_NE(Byte(code, 65536), 0);
  // A zero byte would end a converted text early.
  EXPECT_EQ(code.find('\0'), std::string::npos);
}

TEST(DataFiles, EveryKsSyllableGoesToJohabAndBack) {
  const std::string code = RunFile("Code.Dat");
  ASSERT_EQ(code.size(), 131072u);
  int checked = 0;
  int previous = 0;  // both codes follow the syllables' order: Johab codes only grow
  for (int lead = 0xB0; lead <= 0xC8; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const int johab = Entry(code, kKsToJohab, lead, trail);
      ASSERT_TRUE(IsJohabSyllable(johab)) << std::hex << lead << ' ' << trail << " -> " << johab;
      ASSERT_GT(johab, previous) << std::hex << lead << ' ' << trail;
      previous = johab;
      ASSERT_EQ(Entry(code, kJohabToKs, johab >> 8, johab & 0xFF), lead << 8 | trail)
          << std::hex << johab;
      ++checked;
    }
  EXPECT_EQ(checked, 2350);
}

TEST(DataFiles, EnglishFontDrawsPrintableAsciiAndLeavesDelBlank) {
  const std::string eng = RunFile("Eng.Fnt");
  ASSERT_EQ(eng.size(), 1536u);
  auto glyph = [&](int code) { return eng.substr((code - 32) * 16, 16); };
  EXPECT_NE(glyph('A'), std::string(16, '\0'));
  EXPECT_EQ(glyph(' '), std::string(16, '\0'));
  EXPECT_EQ(glyph(127), std::string(16, '\0'));
}

TEST(DataFiles, HangulFontComposesGaWithBothLetters) {
  // 가 is initial ㄱ of set 0 (file offset 0) and vowel ㅏ of set 0 (offset 4864):
  // ㄱ stands in the left half of the cell, ㅏ's stroke in the right half. Each
  // letter is looked at on its own, so that a blank glyph of either shows.
  const std::string han = RunFile("Han.Fnt");
  ASSERT_EQ(han.size(), 11008u);
  int initialLeft = 0, vowelRight = 0;
  for (int row = 0; row < 16; ++row) {
    initialLeft |= Byte(han, 2 * row);
    vowelRight |= Byte(han, 4864 + 2 * row + 1);
  }
  EXPECT_NE(initialLeft, 0);
  EXPECT_NE(vowelRight, 0);
}

TEST(DataFiles, DemoTextIsJohabInLinesTheDisplayReads) {
  const std::string text = RunFile("Test.Txt");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');  // the display drops each line's last character
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int byte = Byte(text, i);
    if (byte == '\n') {
      EXPECT_LE(i - lineStart, 254u) << "line at byte " << lineStart;
      lineStart = i + 1;
    } else if (byte >= 0x80) {
      ASSERT_LT(i + 1, text.size());
      const int johab = byte << 8 | Byte(text, i + 1);
      // A syllable, or a KS X 1001 symbol or Hanja (Johab lead bytes 0xD9..0xF9).
      EXPECT_TRUE(IsJohabSyllable(johab) || (byte >= 0xD9 && byte <= 0xF9))
          << std::hex << johab << " at byte " << std::dec << i;
      ++i;
    } else {
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << byte << " at " << i;
    }
  }
}

}  // namespace
