// UTF-8 <-> Johab by arithmetic.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hangul/hangul.h"
#include "tests/support/utf8_of.h"

namespace {

unsigned CodeOf(const std::string& johab) {
  return johab.size() == 2
             ? static_cast<std::uint8_t>(johab[0]) << 8 | static_cast<std::uint8_t>(johab[1])
             : 0;
}

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8ToJohab, KnownCodes) {
  struct Case {
    const char* utf8;
    std::string johab;
  };
  const Case cases[] = {
      {"가", "\x88\x61"},
      {"각", "\x88\x62"},
      {"한", "\xD0\x65"},
      {"원", "\xB6\xA5"},
      {"힣", "\xD3\xBD"},
      {"ㄱ", "\x88\x41"},
      {"ㅎ", "\xD0\x41"},
      {"ㄳ", "\x84\x44"},
      {"ㅄ", "\x84\x54"},
      {"ㅀ", "\x84\x50"},
      {"ㅏ", "\x84\x61"},
      {"ㅣ", "\x87\xA1"},
      {"A가b 1",
       "A\x88\x61"
       "b 1"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToJohab(c.utf8), c.johab) << c.utf8;
    EXPECT_EQ(JohabToUtf8(c.johab.c_str()), c.utf8) << c.utf8;
  }
}

// Every syllable gets its own code, which the composer reads as the syllable's
// initial, vowel and (when it has one) final, and which comes back unchanged.
TEST(Utf8ToJohab, AllSyllablesRoundTrip) {
  std::set<unsigned> codes;
  for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
    const std::string utf8 = Utf8Of(c);
    const std::string johab = Utf8ToJohab(utf8.c_str());
    const unsigned code = CodeOf(johab);
    ASSERT_NE(code, 0u) << std::hex << c;
    const int s = static_cast<int>(c - 0xAC00);
    const bool hasFinal = s % 28 != 0;
    ASSERT_NE(InitialIndexTable[code >> 10 & 31], 0) << std::hex << c;
    ASSERT_NE(VowelIndexTable[code >> 5 & 31], 0) << std::hex << c;
    ASSERT_EQ(FinalIndexTable[code & 31] != 0, hasFinal) << std::hex << c;
    ASSERT_EQ(InitialIndexTable[code >> 10 & 31], s / 588 + 1) << std::hex << c;
    ASSERT_EQ(JohabToUtf8(johab.c_str()), utf8) << std::hex << c;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 11172u);
}

// The Johab code of every syllable against the fixed field values of the
// encoding: 19 initials as 2..20, 21 vowels as 3..7, 10..15, 18..23, 26..29, and
// 27 finals as 2..17, 19..29 (1 for none), bit 15 set. A round trip alone would
// pass a table both directions share, however wrong.
TEST(Utf8ToJohab, EverySyllableHasTheFixedFieldsOfItsJamo) {
  const unsigned vowels[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                               18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
  for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
    const unsigned s = static_cast<unsigned>(c - 0xAC00);
    const unsigned initial = s / 588 + 2, vowel = vowels[s % 588 / 28], last = s % 28;
    const unsigned final = last == 0 ? 1 : last < 17 ? last + 1 : last + 2;
    const std::string utf8 = Utf8Of(c);
    ASSERT_EQ(CodeOf(Utf8ToJohab(utf8.c_str())), 0x8000u | initial << 10 | vowel << 5 | final)
        << std::hex << static_cast<unsigned>(c);
  }
}

TEST(Utf8ToJohab, AllJamoRoundTrip) {
  std::set<unsigned> codes;
  for (char32_t c = 0x3131; c <= 0x3163; ++c) {
    const std::string utf8 = Utf8Of(c);
    const std::string johab = Utf8ToJohab(utf8.c_str());
    const unsigned code = CodeOf(johab);
    ASSERT_NE(code, 0u) << std::hex << c;
    // Exactly one of the three fields holds a letter; the others hold the fill.
    const int letters = (InitialIndexTable[code >> 10 & 31] != 0) +
                        (VowelIndexTable[code >> 5 & 31] != 0) + (FinalIndexTable[code & 31] != 0);
    EXPECT_EQ(letters, 1) << std::hex << c;
    EXPECT_EQ(JohabToUtf8(johab.c_str()), utf8) << std::hex << c;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 51u);
}

// One placeholder for each character the fonts lack and for each longest
// broken-off start of a sequence; decoding goes on at the byte that broke it.
TEST(Utf8ToJohab, OtherCharactersAndMalformedSequences) {
  struct Case {
    const char* name;
    const char* utf8;
    std::string johab;
  };
  const Case cases[] = {
      {"Latin letter", "\xC3\xA9", "?"},
      {"CJK ideograph", "\xE4\xB8\x80", "?"},
      {"four-byte character", "\xF0\x9F\x98\x80!", "?!"},
      {"largest character", "\xF4\x8F\xBF\xBF", "?"},
      {"Hangul filler U+3164", "\xE3\x85\xA4", "?"},
      {"stray continuation bytes", "\x80\xBF", "??"},
      {"overlong two bytes", "\xC0\x80", "??"},
      {"overlong two bytes C1", "\xC1\xBF", "??"},
      {"overlong three bytes", "\xE0\x80\xAF", "???"},
      {"overlong four bytes", "\xF0\x80\x80\x80", "????"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"F5 lead", "\xF5\x80", "??"},
      {"FF byte", "\xFF", "?"},
      {"cut short at the end", "\xEA\xB0", "?"},
      {"cut short before ASCII",
       "\xEA\xB0"
       "A",
       "?A"},
      {"cut short before a syllable", "\xEA\xB0\xEA\xB0\x80", "?\x88\x61"},
      {"four bytes cut short", "\xF0\x9F\x98", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToJohab(c.utf8), c.johab) << c.name;
  EXPECT_EQ(Utf8ToJohab(nullptr), "");
}

TEST(JohabToUtf8, CodesWithoutCharacters) {
  struct Case {
    const char* name;
    const char* johab;
    std::string utf8;
  };
  const Case cases[] = {
      {"all fill", "\x84\x41", kReplacement},
      {"final ㄱ alone", "\x84\x42", kReplacement},
      {"initial and final, no vowel", "\x88\x42", kReplacement},
      {"unassigned final field 18", "\x88\x72", kReplacement},
      {"unassigned initial field 0, vowel and final fill", "\x80\x41", kReplacement},
      {"symbol area", "\xD9\x31", kReplacement},
      {"lead byte at the end", "A\x88", "A" + kReplacement},
      {"pair then ASCII", "\x88\x61x", "가x"},
  };
  for (const Case& c : cases) EXPECT_EQ(JohabToUtf8(c.johab), c.utf8) << c.name;
  EXPECT_EQ(JohabToUtf8(nullptr), "");
}

}  // namespace
