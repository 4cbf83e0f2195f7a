// The core's rule book: a character's jamo, their variant sets and offsets in
// the font file, the strict UTF-8 reader and the control rule, checked against
// fixed values and against the library's conversion and composition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/hanbitmap_core.h"
extern "C" {
#include "core/han_core_internal.h"
}
#include "hangul/hangul.h"
#include "tests/support/test_support.h"
#include "tests/support/utf8_of.h"

namespace {

bool Same(const HanCoreJamo& a, const HanCoreJamo& b) {
  return a.initial == b.initial && a.vowel == b.vowel && a.final == b.final;
}

// Fixed values, and the edges of both ranges.
TEST(CoreRules, JamoOfCodepoint) {
  const struct {
    std::uint32_t codepoint;
    int found;
    HanCoreJamo jamo;
  } cases[] = {
      {0xAC00, 1, {1, 1, 0}},     // 가
      {0xAC01, 1, {1, 1, 1}},     // 각
      {0xD55C, 1, {19, 1, 4}},    // 한
      {0xAE00, 1, {1, 19, 8}},    // 글
      {0xD7A3, 1, {19, 21, 27}},  // 힣
      {0x3131, 1, {1, 0, 0}},     // ㄱ
      {0x3133, 1, {0, 0, 3}},     // ㄳ, final only
      {0x3144, 1, {0, 0, 18}},    // ㅄ
      {0x314E, 1, {19, 0, 0}},    // ㅎ
      {0x314F, 1, {0, 1, 0}},     // ㅏ
      {0x3163, 1, {0, 21, 0}},    // ㅣ
      {0xABFF, 0, {0, 0, 0}},    {0xD7A4, 0, {0, 0, 0}}, {0x3130, 0, {0, 0, 0}},
      {0x3164, 0, {0, 0, 0}},    {'A', 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    HanCoreJamo jamo = {7, 7, 7};
    EXPECT_EQ(han_core_jamo_of_codepoint(c.codepoint, &jamo), c.found) << std::hex << c.codepoint;
    EXPECT_TRUE(Same(jamo, c.jamo)) << std::hex << c.codepoint;
  }
  EXPECT_EQ(han_core_jamo_of_codepoint(0xAC00, nullptr), 1);
}

// Every syllable and compatibility jamo has the jamo its Johab code (from the
// library's converter) has; fill and unassigned fields give none.
TEST(CoreRules, JamoOfJohabAgreesWithTheConverter) {
  for (std::uint32_t c = 0x3131; c <= 0xD7A3; c = c == 0x3163 ? 0xAC00 : c + 1) {
    const std::string johab = Utf8ToJohab(Utf8Of(c).c_str());
    ASSERT_EQ(johab.size(), 2u) << std::hex << c;
    const std::uint32_t code = std::uint8_t(johab[0]) * 256u + std::uint8_t(johab[1]);
    HanCoreJamo fromCode, fromJohab;
    ASSERT_EQ(han_core_jamo_of_codepoint(c, &fromCode), 1);
    ASSERT_EQ(han_core_jamo_of_johab(code, &fromJohab), 1) << std::hex << code;
    ASSERT_TRUE(Same(fromCode, fromJohab)) << std::hex << c;
  }
  HanCoreJamo jamo;
  EXPECT_EQ(han_core_jamo_of_johab(0x8441, &jamo), 0);            // all three fields fill
  EXPECT_EQ(han_core_jamo_of_johab(0xD7FF & ~0x3FFu, &jamo), 0);  // initial 21, vowel/final 0
  EXPECT_EQ(han_core_jamo_of_johab(0x10000 | 0x8861, &jamo), 0);
  EXPECT_TRUE(Same(jamo, HanCoreJamo{0, 0, 0}));
  EXPECT_EQ(han_core_jamo_of_johab(0x0861, &jamo), 1);  // bit 15 is not examined
  EXPECT_TRUE(Same(jamo, HanCoreJamo{1, 1, 0}));
}

// The exported rules compose the glyph the core draws (which the core's own
// tests hold against the library's composer), for every syllable and jamo of
// a font in which every glyph differs.
TEST(CoreRules, SetsAndOffsetsComposeTheCoresGlyph) {
  std::string han(11008, '\0');
  for (std::size_t i = 0; i < han.size(); ++i) han[i] = static_cast<char>(i * 131 + i / 32 * 7);
  HanCoreFont font{};
  font.han = reinterpret_cast<const std::uint8_t*>(han.data());
  for (std::uint32_t c = 0x3131; c <= 0xD7A3; c = c == 0x3163 ? 0xAC00 : c + 1) {
    HanCoreJamo jamo;
    std::uint8_t sets[3], glyph[32], expected[32] = {};
    ASSERT_EQ(han_core_jamo_of_codepoint(c, &jamo), 1);
    han_core_jamo_sets(&jamo, sets);
    const int glyphs[3] = {jamo.initial, jamo.vowel, jamo.final};
    for (int group = 0; group < 3; ++group) {
      if (glyphs[group] == 0) {
        ASSERT_EQ(sets[group], 0);
        continue;
      }
      const std::uint32_t offset = han_core_jamo_offset(group, sets[group], glyphs[group]);
      ASSERT_LE(offset + 32, han.size());
      for (int i = 0; i < 32; ++i) expected[i] |= std::uint8_t(han[offset + i]);
    }
    ASSERT_EQ(han_core_glyph(&font, c, glyph), 16);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(glyph[i], expected[i]) << std::hex << c << " byte " << i;
  }
  // Fixed sets: 가 and 각, 와 and 왕 (a final changes the initial's and the
  // vowel's sets), a final alone, glyph numbers out of range.
  const struct {
    HanCoreJamo jamo;
    std::uint8_t sets[3];
  } cases[] = {
      {{1, 1, 0}, {0, 0, 0}},   {{1, 1, 1}, {5, 2, 0}}, {{12, 10, 0}, {3, 1, 0}},
      {{12, 10, 4}, {7, 3, 0}}, {{0, 0, 3}, {0, 0, 0}}, {{30, 30, 30}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::uint8_t sets[3] = {9, 9, 9};
    han_core_jamo_sets(&c.jamo, sets);
    EXPECT_EQ(sets[0], c.sets[0]);
    EXPECT_EQ(sets[1], c.sets[1]);
    EXPECT_EQ(sets[2], c.sets[2]);
  }
}

TEST(CoreRules, JamoOffsets) {
  const struct {
    int group, set, glyph;
    std::uint32_t offset;
  } cases[] = {
      {0, 0, 1, 0},
      {0, 7, 19, 4832},
      {1, 0, 1, 4864},
      {1, 3, 21, 7520},
      {2, 0, 1, 7552},
      {2, 3, 27, 10976},
      {0, 8, 1, HAN_CORE_NO_OFFSET},
      {1, 4, 1, HAN_CORE_NO_OFFSET},
      {0, 0, 0, HAN_CORE_NO_OFFSET},
      {0, 0, 20, HAN_CORE_NO_OFFSET},
      {2, 0, 28, HAN_CORE_NO_OFFSET},
      {3, 0, 1, HAN_CORE_NO_OFFSET},
      {-1, 0, 1, HAN_CORE_NO_OFFSET},
      {0, -1, 1, HAN_CORE_NO_OFFSET},
  };
  for (const auto& c : cases)
    EXPECT_EQ(han_core_jamo_offset(c.group, c.set, c.glyph), c.offset)
        << c.group << " " << c.set << " " << c.glyph;
}

// Strict UTF-8 with a length: each malformed sequence takes the longest start
// that breaks off; the length cuts a sequence short like any other break.
TEST(CoreRules, Utf8Next) {
  const struct {
    const char* bytes;
    std::size_t n;
    int taken;
    std::uint32_t codepoint;
  } cases[] = {
      {"A", 1, 1, 'A'},
      {"\0A", 2, 1, 0},
      {"\xC3\xA9", 2, 2, 0xE9},
      {"\xED\x95\x9C", 3, 3, 0xD55C},
      {"\xF0\x9F\x98\x80", 4, 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 4, 0x10FFFF},
      {"\xEF\xBB\xBF", 3, 3, 0xFEFF},
      {"\xED\x95\x9C", 2, 2, 0xFFFD},  // cut short by the length
      {"\xF0\x9F\x98\x80", 3, 3, 0xFFFD},
      {"\xEA\xB0"
       "A",
       3, 2, 0xFFFD},
      {"\xC0\x80", 2, 1, 0xFFFD},      // overlong lead bytes
      {"\xE0\x9F\xBF", 3, 1, 0xFFFD},  // overlong
      {"\xE0\xA0\x80", 3, 3, 0x800},
      {"\xED\xA0\x80", 3, 1, 0xFFFD},      // surrogate
      {"\xF0\x8F\xBF\xBF", 4, 1, 0xFFFD},  // overlong
      {"\xF4\x90\x80\x80", 4, 1, 0xFFFD},  // past U+10FFFF
      {"\xF5\x80", 2, 1, 0xFFFD},
      {"\x80", 1, 1, 0xFFFD},
      {"\xFF", 1, 1, 0xFFFD},
      {"\xE2\x82"
       "\0",
       3, 2, 0xFFFD},
  };
  for (const auto& c : cases) {
    std::uint32_t codepoint = 1;
    EXPECT_EQ(han_core_utf8_next(c.bytes, c.n, &codepoint), c.taken)
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(codepoint, c.codepoint) << testing::PrintToString(c.bytes);
  }
  std::uint32_t codepoint = 7;
  EXPECT_EQ(han_core_utf8_next("A", 0, &codepoint), 0);
  EXPECT_EQ(han_core_utf8_next(nullptr, 5, &codepoint), 0);
  EXPECT_EQ(codepoint, 7u);
  EXPECT_EQ(han_core_utf8_next("\xC3\xA9", 2, nullptr), 2);
}

// The writer gives the hand-written bytes of every scalar value, which the
// reader takes back whole; surrogates and values past U+10FFFF write nothing.
TEST(CoreRules, Utf8PutIsTheReadersInverse) {
  for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) {
    char out[4] = {};
    const int written = han_core_utf8_put(c, out);
    if (c >= 0xD800 && c <= 0xDFFF) {
      ASSERT_EQ(written, 0) << std::hex << c;
      continue;
    }
    ASSERT_EQ(std::string(out, static_cast<std::size_t>(written)), Utf8Of(c)) << std::hex << c;
    std::uint32_t back = 0;
    ASSERT_EQ(han_core_utf8_next(out, 4, &back), written) << std::hex << c;
    ASSERT_EQ(back, c);
  }
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(han_core_utf8_put(0x110000, out), 0);
  EXPECT_EQ(han_core_utf8_put(0xFFFFFFFF, out), 0);
  EXPECT_EQ(std::string(out, 4), "xxxx");
  EXPECT_EQ(han_core_utf8_put(0x41, nullptr), 0);
}

// The drawing's own reader, with its fast paths for ASCII and three-byte
// sequences, reads every text as han_core_utf8_next and the control rule do:
// each lead byte followed by up to three bytes from the edges of every range
// the reader tells apart (terminator, controls, ASCII, continuation bytes,
// lead bytes), the same characters ending at the same bytes.
TEST(CoreRules, DrawingReadsAsTheRuleBook) {
  const unsigned char edges[] = {0x00, 0x0A, 0x0D, 0x41, 0x7F, 0x80, 0x8F, 0x90,
                                 0x9F, 0xA0, 0xBF, 0xC0, 0xE0, 0xED, 0xFF};
  auto reference = [](const std::string& text) {
    std::string read;
    std::size_t i = 0;
    while (i < text.size()) {
      std::uint32_t c = 0;
      i += static_cast<std::size_t>(han_core_utf8_next(&text[i], text.size() - i, &c));
      const int kind = han_core_control(c);
      if (kind == HAN_CORE_LINE_BREAK) {
        c = LINE_BREAK;
      } else if (kind == HAN_CORE_RETURN && i < text.size() && text[i] == '\n') {
        ++i;
        c = LINE_BREAK;
      } else if (kind == HAN_CORE_RETURN || kind == HAN_CORE_BLANK) {
        c = ' ';
      }
      read += std::to_string(c) + "@" + std::to_string(i) + " ";
    }
    return read;
  };
  auto drawn = [](const std::string& text) {
    std::string read;
    const auto* start = reinterpret_cast<const std::uint8_t*>(text.c_str());
    const std::uint8_t* p = start;
    while (*p != 0) {
      const std::uint32_t c = han_core_internal_next(&p);
      read += std::to_string(c) + "@" + std::to_string(p - start) + " ";
    }
    return read;
  };
  for (unsigned lead = 1; lead < 256; ++lead)
    for (unsigned char b1 : edges)
      for (unsigned char b2 : edges)
        for (unsigned char b3 : edges) {
          const char bytes[] = {static_cast<char>(lead), static_cast<char>(b1),
                                static_cast<char>(b2), static_cast<char>(b3), 0};
          const std::string text(bytes);  // up to the first 0
          ASSERT_EQ(drawn(text), reference(text)) << testing::PrintToString(text);
        }
  // Every syllable, the fast path's whole range.
  for (std::uint32_t c = 0xAC00; c <= 0xD7A3; ++c) {
    const std::string text = Utf8Of(c);
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.c_str());
    ASSERT_EQ(han_core_internal_next(&p), c);
  }
}

TEST(CoreRules, Control) {
  const struct {
    std::uint32_t codepoint;
    int kind;
  } cases[] = {
      {'\n', HAN_CORE_LINE_BREAK},
      {'\r', HAN_CORE_RETURN},
      {'\t', HAN_CORE_BLANK},
      {0, HAN_CORE_BLANK},
      {0x1F, HAN_CORE_BLANK},
      {0x0B, HAN_CORE_BLANK},
      {' ', HAN_CORE_CHARACTER},
      {0x7F, HAN_CORE_CHARACTER},
      {0x85, HAN_CORE_CHARACTER},
      {0xAC00, HAN_CORE_CHARACTER},
      {0xFEFF, HAN_CORE_BYTE_ORDER_MARK},
      {0xFFFD, HAN_CORE_CHARACTER},
  };
  for (const auto& c : cases) EXPECT_EQ(han_core_control(c.codepoint), c.kind) << c.codepoint;
}

// The centred paragraph's line: cells counted by bytes (a lead byte and the one
// after it are two), the line finished after the character that finds it full,
// blanks trimmed, the rest centred; the byte limit and narrow widths.
TEST(CoreRules, ParagraphLine) {
  const struct {
    const char* text;
    std::uint32_t limit;
    int width;
    std::uint32_t start, length, next;
    int x;
  } cases[] = {
      {"ABCDEFG", 99, 48, 0, 3, 3, 12},                  // 3 cells a line, finished after the 3rd
      {"  AB  CD", 99, 48, 2, 1, 3, 20},                 // leading blanks count, then are trimmed
      {"\x88\x61\x88\x61\x88\x61", 99, 48, 0, 4, 4, 8},  // a two-cell character runs past
      {"A\x88", 99, 48, 0, 2, 2, 16},                    // a lead byte before the end: the last
      {"ABCDEFG", 2, 64, 0, 2, 2, 24},                   // nothing begins at the limit or past it
      {"   x", 99, 48, 3, 0, 3, 24},                     // a line of blanks: empty, keeps its row
      {"AB", 99, 32, 0, 1, 1, 12},                       // the narrowest width: a character a line
      {"AB", 99, 33, 0, 1, 1, 12},                       // an odd width centres rounding down
  };
  for (const auto& c : cases) {
    HanParagraphLine line{};
    ASSERT_EQ(han_core_paragraph_line(c.text, c.limit, c.width, &line), 1) << c.text;
    EXPECT_EQ(line.start, c.start) << c.text;
    EXPECT_EQ(line.length, c.length) << c.text;
    EXPECT_EQ(line.next, c.next) << c.text;
    EXPECT_EQ(line.x, c.x) << c.text;
  }
  HanParagraphLine line{};
  EXPECT_EQ(han_core_paragraph_line("AB", 99, 31, &line), 0);  // no room for a cell
  EXPECT_EQ(han_core_paragraph_line("", 99, 64, &line), 0);
  EXPECT_EQ(han_core_paragraph_line("AB", 0, 64, &line), 0);
  EXPECT_EQ(han_core_paragraph_line(nullptr, 99, 64, &line), 0);
  EXPECT_EQ(han_core_paragraph_line("AB", 99, 64, nullptr), 0);
}

TEST(CoreRules, Centre) {
  EXPECT_EQ(han_core_centre(16, 33), 8);
  EXPECT_EQ(han_core_centre(32, 32), 0);
  EXPECT_EQ(han_core_centre(40, 32), 0);  // wider than the area: from its left edge
  EXPECT_EQ(han_core_centre(0, INT32_MAX), INT32_MAX / 2);
  EXPECT_EQ(han_core_centre(INT32_MIN, INT32_MAX), INT32_MAX);  // no overflow
}

// Where a line starts by each alignment: the rule every door places lines by.
TEST(CoreRules, LineX) {
  const struct {
    int line, area;
    HanAlign align;
    int x;
  } cases[] = {
      {24, 64, HAN_ALIGN_LEFT, 0},
      {24, 64, HAN_ALIGN_CENTRE, 20},
      {24, 64, HAN_ALIGN_RIGHT, 40},
      {24, 65, HAN_ALIGN_CENTRE, 20},  // an odd leftover: the extra pixel on the right
      {24, 65, HAN_ALIGN_RIGHT, 41},
      {64, 64, HAN_ALIGN_RIGHT, 0},  // as wide as the area
      {80, 64, HAN_ALIGN_RIGHT, 0},  // wider: from the left edge, running past the end
      {80, 64, HAN_ALIGN_CENTRE, 0},
      {0, 64, HAN_ALIGN_RIGHT, 64},                        // an empty line
      {24, 64, HanAlign(3), 0},                            // an unknown alignment is left
      {INT32_MIN, INT32_MAX, HAN_ALIGN_RIGHT, INT32_MAX},  // no overflow
  };
  for (const auto& c : cases)
    EXPECT_EQ(han_core_line_x(c.line, c.area, c.align), c.x)
        << c.line << " in " << c.area << " by " << c.align;
}

}  // namespace
