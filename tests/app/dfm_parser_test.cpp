// The text form file reader: the value kinds, nesting, and the errors that a
// broken resource must give instead of a half-read form.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/dfm_parser_internal.h"

namespace {

// Each test hands a literal text to ParseDfm and checks either the DfmObject tree it fills or the
// error string it sets. Two tests take accepted text and look at property order, value kinds,
// source lines, nested children and raw string bytes. The other two take refused text, where
// ParseDfm returns false and the message starts with a line number. Every parse gets a fresh root
// and error, so nothing carries over from one case to the next.
TEST(DfmParser, ReadsEveryValueKindAndNesting) {
  const char* text =
      "object Main: TMain\n"
      "  Left = 56\n"
      "  Height = -16\n"
      "  Color = $FF00000F\n"
      "  Caption = 'It''s'#13#10'ok'\n"
      "  Name2 = 'a' +\n"
      "    'b'\n"
      "  BorderStyle = bsSingle\n"
      "  BorderIcons = [biSystemMenu, biMinimize]\n"
      "  Font.Style = []\n"
      "  KeyPreview = True\n"
      "  Visible = false\n"
      "  object Picture: TImage\n"
      "    Width = 613\n"
      "    object Inner: TThing\n"
      "    end\n"
      "  end\n"
      "  object TTimer\n"
      "  end\n"
      "end\n";
  DfmObject root;
  std::string error;
  ASSERT_TRUE(ParseDfm(text, root, error)) << error;
  EXPECT_EQ(root.name, "Main");
  EXPECT_EQ(root.className, "TMain");
  // Only Main's own properties count: Width goes to Picture, and the two halves of Name2 make one
  // property. This must be an ASSERT, since the checks below index up to p[9].
  ASSERT_EQ(root.properties.size(), 10u);
  const auto& p = root.properties;
  EXPECT_EQ(p[0].name, "Left");
  EXPECT_EQ(p[0].value.kind, DfmValue::kInteger);
  EXPECT_EQ(p[0].value.integer, 56);
  EXPECT_EQ(p[0].line, 2);
  EXPECT_EQ(p[1].value.integer, -16);
  // $FF00000F does not fit a positive signed 32-bit integer, so the cast compares the bit pattern
  // and ignores the sign.
  EXPECT_EQ(static_cast<std::uint32_t>(p[2].value.integer), 0xFF00000Fu);
  EXPECT_EQ(p[3].value.kind, DfmValue::kString);
  // A doubled quote gives one quote, and #13#10 joins its neighbours without a + between them.
  EXPECT_EQ(p[3].value.text, "It's\r\nok");
  EXPECT_EQ(p[4].value.text, "ab");
  EXPECT_EQ(p[5].value.kind, DfmValue::kIdentifier);
  EXPECT_EQ(p[5].value.text, "bsSingle");
  EXPECT_EQ(p[5].line, 8) << "the continued string counts its lines";
  EXPECT_EQ(p[6].value.kind, DfmValue::kSet);
  EXPECT_EQ(p[6].value.set, (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
  EXPECT_EQ(p[7].name, "Font.Style");
  EXPECT_TRUE(p[7].value.set.empty());
  EXPECT_EQ(p[8].value.kind, DfmValue::kBoolean);
  EXPECT_TRUE(p[8].value.boolean);
  EXPECT_FALSE(p[9].value.boolean);
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, "Picture");
  EXPECT_EQ(root.children[0].line, 13);
  ASSERT_EQ(root.children[0].children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0].className, "TThing");
  // With a single word after object, that word is the class and the name stays empty.
  EXPECT_EQ(root.children[1].name, "");
  EXPECT_EQ(root.children[1].className, "TTimer");
}

TEST(DfmParser, KeepsStringBytesAsTheyAre) {
  // CP949 bytes between the quotes, and #n for bytes, reach the value unchanged.
  const char* text = "object A: TA\n Caption = '\xC7\xD1\xB1\xDB'#176#161\nend";
  DfmObject root;
  std::string error;
  ASSERT_TRUE(ParseDfm(text, root, error)) << error;
  // Each #n adds exactly one byte: #176 is 0xB0 and #161 is 0xA1.
  EXPECT_EQ(root.properties[0].value.text, "\xC7\xD1\xB1\xDB\xB0\xA1");
}

TEST(DfmParser, BrokenTextsAreErrorsThatNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1: object is expected"},
      {"object A: TA\n  Left = 1\n", "line 3: end of the text inside object A"},
      {"object A: TA\n  Left 1\nend", "line 2: = is expected"},
      {"object A: TA\n  Left = )\nend", "line 2: a value is expected"},
      {"object A: TA\n  Left = 2147483648\nend", "line 2: integer out of range"},
      {"object A: TA\n  Left = -2147483649\nend", "line 2: integer out of range"},
      {"object A: TA\n  Left = $100000000\nend", "line 2: integer out of range"},
      {"object A: TA\n  Left = 1.5\nend", "line 2: only whole numbers are supported"},
      {"object A: TA\n  Caption = 'open\nend", "line 2: string not closed on its line"},
      {"object A: TA\n  Caption = #256\nend", "line 2: character code outside 0..255"},
      {"object A: TA\n  Caption = 'a' +\nend", "line 3: a string is expected after +"},
      {"object A: TA\n  Icons = [a b]\nend", "line 2: , or ] is expected"},
      {"object A: TA\n  Items = <>\nend",
       "line 2: lists, collections and binary data are not supported"},
      {"object A: TA\nend\nobject B: TB\nend", "line 3: text after the last end"},
      {"object A: TA\n  inherited B: TB\n  end\nend",
       "line 2: inherited and inline objects are not supported"},
      {"object : TA\nend", "line 1: a name is expected"},
  };
  for (const Case& c : cases) {
    DfmObject root;
    std::string error;
    EXPECT_FALSE(ParseDfm(c.text, root, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(DfmParser, DeepNestingIsRefusedNotRecursedInto) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "object A: TA\n";
  DfmObject root;
  std::string error;
  EXPECT_FALSE(ParseDfm(text.c_str(), root, error));
  // With one header per line, the line number equals the depth: 64 levels are accepted and the
  // 65th is refused. No end ever follows, so a reader without the limit would run through all
  // 10000 headers and report the end of the text instead.
  EXPECT_EQ(error, "line 65: objects nested too deeply");
}

}  // namespace
