// The input automaton's behaviour as its callers meet it: keys in, text
// committed and the preedit left, for the cases the reference test can only
// find by chance.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/hanbitmap_ime.h"
#include "tests/ime/ime_typing.h"
#include "tests/support/utf8_of.h"

namespace {

using ime_test::TypeKeys;

struct Case {
  const HanImeLayout* layout;
  const char* keys;
  const char* text;
};

TEST(Ime, TypesWhatTheKeysMean) {
  const Case cases[] = {
      {&han_ime_2set, "dkssudgktpdy", "안녕하세요"},
      {&han_ime_2set, "ekfrdl", "닭이"},
      {&han_ime_2set, "ekfrl", "달기"},        // a compound final splits before a vowel
      {&han_ime_2set, "RkRk", "까까"},         // a doubled consonant moves whole
      {&han_ime_2set, "rhkdhkdml", "과와의"},  // compound vowels
      {&han_ime_2set, "rt", "ㄳ"},             // two consonants with no vowel stay one
      {&han_ime_2set, "rtk", "ㄱ사"},
      {&han_ime_2set, "gks rmf!", "한 글!"},  // unmapped keys end the syllable and pass
      {&han_ime_2set, "ekfr\b\b", "다"},      // backspace undoes jamo, last first
      {&han_ime_2set, "gks\b\b\b\b", ""},     // then the character before
      {&han_ime_2set, "a\bgks", "한"},
      {&han_ime_3set_final, "jfshea mfncj4", "안녕 하세요"},
      {&han_ime_3set_final, "kfxx", "갂"},    // finals double by repeat
      {&han_ime_3set_final, "kkf", "까"},     // and initials
      {&han_ime_3set_final, "kfxf", "각ㅏ"},  // 3-set finals never move
      {&han_ime_3set_final, "K-", "2)"},      // characters of the layout
      {&han_ime_3set_390, "kfV", "갏"},
      {&han_ime_3set_390, "jfs!jd", "앉이"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Of(TypeKeys(*c.layout, c.keys)), c.text) << c.keys;
  }
}

TEST(Ime, CommitsAndPreeditOneKeyAtATime) {
  HanIme ime;
  han_ime_init(&ime, &han_ime_2set);
  uint32_t text[HAN_IME_COMMIT_MAX];
  EXPECT_EQ(han_ime_preedit(&ime, text), 0);
  EXPECT_EQ(han_ime_key(&ime, 'r', text), 0);
  ASSERT_EQ(han_ime_preedit(&ime, text), 1);
  EXPECT_EQ(text[0], U'ㄱ');
  EXPECT_EQ(han_ime_key(&ime, 'k', text), 0);
  EXPECT_EQ(han_ime_key(&ime, 'r', text), 0);
  ASSERT_EQ(han_ime_preedit(&ime, text), 1);
  EXPECT_EQ(text[0], U'각');
  ASSERT_EQ(han_ime_key(&ime, 'k', text), 1);
  EXPECT_EQ(text[0], U'가');
  // A key outside printable ASCII ends the syllable and is the caller's.
  ASSERT_EQ(han_ime_key(&ime, '\n', text), 1);
  EXPECT_EQ(text[0], U'가');
  EXPECT_EQ(han_ime_key(&ime, -1, text), 0);
  EXPECT_EQ(han_ime_backspace(&ime), 0);
  // The syllable and the key's character in one call.
  han_ime_key(&ime, 'g', text);
  ASSERT_EQ(han_ime_key(&ime, '.', text), 2);
  EXPECT_EQ(text[0], U'ㅎ');
  EXPECT_EQ(text[1], U'.');
  EXPECT_EQ(han_ime_flush(&ime, text), 0);
}

TEST(Ime, IncompleteThreeSetSyllablesAsConjoiningJamo) {
  // An initial and a final with no vowel, a vowel and a final with no initial:
  // the filler stands in the missing place; a lone jamo is a compatibility jamo.
  EXPECT_EQ(TypeKeys(han_ime_3set_final, "ks"), U"\u1100\u1160\u11AB");
  EXPECT_EQ(TypeKeys(han_ime_3set_final, "fx"), U"\u115F\u1161\u11A8");
  EXPECT_EQ(TypeKeys(han_ime_3set_final, "s"), U"ㄴ");
  EXPECT_EQ(TypeKeys(han_ime_3set_final, "f"), U"ㅏ");
}

TEST(Ime, AKeyOfACallersLayoutThatHoldsNoJamoTypesItself) {
  HanImeLayout layout = han_ime_2set;
  layout.keys['q' - 0x20] = 0x80 | 2 << 5 | 30;  // vowel number 30
  layout.keys['w' - 0x20] = 0x80 | 3 << 5;       // final number 0
  layout.keys['e' - 0x20] = 0x80 | 1;            // kind 0
  layout.keys['t' - 0x20] = 9;                   // no symbol
  layout.keys['y' - 0x20] = 0x7F;                // no character
  EXPECT_EQ(Utf8Of(TypeKeys(layout, "rkqwetyrk")), "가qwety가");
}

TEST(Ime, LayoutsByName) {
  EXPECT_EQ(han_ime_layout("2"), &han_ime_2set);
  EXPECT_EQ(han_ime_layout("3f"), &han_ime_3set_final);
  EXPECT_EQ(han_ime_layout("39"), &han_ime_3set_390);
  for (const char* bad : {"", "3", "22", "3f ", "390", "x"})
    EXPECT_EQ(han_ime_layout(bad), nullptr) << bad;
  EXPECT_EQ(han_ime_layout(nullptr), nullptr);
}

}  // namespace
