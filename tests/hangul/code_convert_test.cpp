// KS C 5601 <-> Johab through CodeTable.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hangul/hangul_internal.h"
#include "tests/hangul/hangul_fixtures.h"

namespace {

using namespace hantest;

// Writes one two-byte entry of the shared CodeTable. tableOffset picks the conversion direction,
// and lead and trail are the character looked up.
void SetTableEntry(int tableOffset, int lead, int trail, int out0, int out1) {
  CodeTable[EntryOffset(tableOffset, lead, trail)] = static_cast<std::uint8_t>(out0);
  CodeTable[EntryOffset(tableOffset, lead, trail) + 1] = static_cast<std::uint8_t>(out1);
}

class CodeConvertTest : public ::testing::Test {
 protected:
  // The two tables disagree on purpose, so that a look-up in the wrong one shows.
  void SetUp() override {
    // Must come before the entries below. The cases also count on pairs not set here, such as 0xB0
    // 0x41 in the Johab table, reading as two zero bytes.
    ResetEngine();
    SetTableEntry(KS_TO_JOHAB_OFFSET, 0xB0, 0xA1, 0x88, 0x61);  // 가
    SetTableEntry(KS_TO_JOHAB_OFFSET, 0x88, 0x61, 0x77, 0x77);
    SetTableEntry(JOHAB_TO_KS_OFFSET, 0x88, 0x61, 0xB0, 0xA1);
    SetTableEntry(JOHAB_TO_KS_OFFSET, 0xB0, 0xA1, 0x66, 0x66);
    SetTableEntry(KS_TO_JOHAB_OFFSET, 0xB0, 0x41, 0x12, 0x34);  // a trail byte below 128
    SetTableEntry(KS_TO_JOHAB_OFFSET, 0xFF, 0xFF, 0xAB, 0xCD);  // the last entry
    SetTableEntry(JOHAB_TO_KS_OFFSET, 0xFF, 0xFF, 0xDC, 0xBA);
    SetTableEntry(KS_TO_JOHAB_OFFSET, 0xB1, 0xA1, 0x00, 0x41);  // an entry with a zero byte
  }
  // CodeTable is global, so the made-up entries must not reach later tests.
  void TearDown() override { ResetEngine(); }
};

TEST_F(CodeConvertTest, Cases) {
  struct Case {
    const char* name;
    std::string input;
    std::string ksToJohab, johabToKs;
  };
  // Results with zero bytes are built with an explicit length, since a plain literal would be cut
  // at the first zero. A lead byte with no trail byte after it is copied unchanged.
  const Case cases[] = {
      {"empty", "", "", ""},
      {"ASCII", "Hello, 123!~", "Hello, 123!~", "Hello, 123!~"},
      {"A ga B", "\x41\xB0\xA1\x42", std::string("\x41\x88\x61\x42"), "\x41\x66\x66\x42"},
      {"A ga B in Johab", "\x41\x88\x61\x42", "\x41\x77\x77\x42", "\x41\xB0\xA1\x42"},
      {"trail below 128", "\xB0\x41", "\x12\x34", std::string("\0\0", 2)},
      {"last entry", "\xFF\xFF", "\xAB\xCD", "\xDC\xBA"},
      {"lead byte at the end", "A\xB0\xA1\xB0", "A\x88\x61\xB0", "A\x66\x66\xB0"},
      {"lone lead byte", "\xB0", "\xB0", "\xB0"},
      {"entry with a zero", "\xB1\xA1!", std::string("\0\x41!", 3), std::string("\0\0!", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KsToJohab(c.input.c_str()), c.ksToJohab);
    EXPECT_EQ(JohabToKs(c.input.c_str()), c.johabToKs);
  }
}

TEST_F(CodeConvertTest, UnloadedTableEndsTheTextAtTheFirstDoubleByteCharacter) {
  // Wipes the entries that SetUp made, so 0xB0 0xA1 now maps to two zero bytes.
  std::memset(CodeTable, 0, sizeof CodeTable);
  const std::string result = KsToJohab("\x41\xB0\xA1\x42");
  // The string keeps all four bytes, 0x42 included; only a reader that stops at a zero sees just
  // "A".
  EXPECT_EQ(result, std::string("\x41\0\0\x42", 4));
  EXPECT_STREQ(result.c_str(), "A");
}

TEST_F(CodeConvertTest, LongTextIsConvertedWhole) {
  std::string input, expected;
  for (int i = 0; i < 1000; ++i) {
    // Multiples of 3 from 0 to 999 give 334 single bytes and the rest 666 pairs, 1666 bytes in
    // all.
    input += i % 3 == 0 ? "x" : "\xB0\xA1";
    expected += i % 3 == 0 ? "x" : "\x88\x61";
  }
  EXPECT_EQ(KsToJohab(input.c_str()), expected);
  EXPECT_EQ(JohabToKs(expected.c_str()), input);
}

TEST_F(CodeConvertTest, NullTextGivesEmptyResult) {
  EXPECT_EQ(KsToJohab(nullptr), "");
  EXPECT_EQ(JohabToKs(nullptr), "");
}

}  // namespace
