// The core's input automaton against Debian's libhangul, the reference input
// automaton: the same key sequences typed into both must leave the same text,
// for every layout. Realistic text (sentences, and every syllable before and
// after others), random keys, and backspaces among both.
#include <gtest/gtest.h>
#include <hangul.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/ime/ime_typing.h"
#include "tests/support/utf8_of.h"

namespace {

using ime_test::FromUtf8;
using ime_test::KeysFor;
using ime_test::TypeKeys;

// What the keys leave typed into libhangul, as an editor uses it: a key it
// does not take is typed as itself, a backspace it does not take deletes the
// last character.
std::u32string TypeReference(HangulInputContext* ic, const std::string& keys) {
  hangul_ic_reset(ic);
  std::u32string text;
  auto append = [&text](const ucschar* s) {
    for (; *s; ++s) text += static_cast<char32_t>(*s);
  };
  for (char key : keys) {
    if (key == '\b') {
      if (!hangul_ic_backspace(ic) && !text.empty()) text.pop_back();
      continue;
    }
    bool taken = hangul_ic_process(ic, static_cast<unsigned char>(key));
    append(hangul_ic_get_commit_string(ic));
    if (!taken) text += static_cast<char32_t>(key);
  }
  append(hangul_ic_flush(ic));
  return text;
}

struct Layout {
  const char* id;
  const HanImeLayout* layout;
};

class ReferenceTest : public testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { ic_ = hangul_ic_new(GetParam().id); }
  void TearDown() override { hangul_ic_delete(ic_); }

  // Types `keys` into both and counts a sequence compared; reports the first
  // few that differ.
  void Compare(const std::string& keys) {
    ++compared_;
    std::u32string ours = TypeKeys(*GetParam().layout, keys);
    std::u32string theirs = TypeReference(ic_, keys);
    if (ours != theirs && ++differing_ <= 10) {
      std::string shown;
      for (char key : keys) shown += key == '\b' ? std::string("<BS>") : std::string(1, key);
      ADD_FAILURE() << GetParam().id << " keys \"" << shown << "\": core \"" << Utf8Of(ours)
                    << "\", libhangul \"" << Utf8Of(theirs) << "\"";
    }
  }
  void Report(const char* what) {
    std::printf("layout %s, %s: %d sequences compared, %d differ\n", GetParam().id, what, compared_,
                differing_);
    EXPECT_EQ(differing_, 0);
  }

  HangulInputContext* ic_ = nullptr;
  int compared_ = 0, differing_ = 0;
};

// Sentences of everyday Korean, with digits, spaces and punctuation.
const char* const kSentences[] = {
    "안녕하세요. 오늘 날씨가 참 좋네요.",        "닭이 울면 새벽이 온다고 했습니다.",
    "값싼 물건은 없고, 읽을 책은 많아요.",       "괜찮아요, 왜 그렇게 걱정하세요?",
    "2024년 3월 15일에 서울역에서 만나요.",      "의사 선생님께서 뭐라고 하셨어요?",
    "까치가 꽃밭 위를 날아 짧은 노래를 불렀다.", "앉아서 쉬고 싶지만 할 일이 많습니다.",
    "훌륭한 웨이터가 뛰어와서 쌀국수를 줬어요.", "넓은 들판에 외로운 나무 한 그루가 서 있다.",
    "옛날 옛적에 호랑이가 담배 피우던 시절",     "없었던 일로 하자고 했잖아!",
};

TEST_P(ReferenceTest, SentencesAndEverySyllable) {
  const HanImeLayout& layout = *GetParam().layout;
  for (const char* sentence : kSentences) {
    std::u32string text = FromUtf8(sentence);
    std::string keys = KeysFor(layout, text);
    ASSERT_FALSE(keys.empty()) << sentence;
    EXPECT_EQ(Utf8Of(TypeKeys(layout, keys)), sentence);
    Compare(keys);
  }
  // Every syllable after one with a final and before one without an initial
  // sound, so finals meet vowels and consonants on both sides.
  for (char32_t s = 0xAC00; s <= 0xD7A3; ++s) {
    std::u32string text = {U'닭', s, U'이', s, U'가'};
    std::string keys = KeysFor(layout, text);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(TypeKeys(layout, keys), text) << Utf8Of(text);
    Compare(keys);
  }
  Report("realistic text");
}

// A generator that gives the same numbers on every platform.
struct Random {
  std::mt19937 engine;
  explicit Random(unsigned seed) : engine(seed) {}
  unsigned Below(unsigned n) { return engine() % n; }
};

TEST_P(ReferenceTest, RandomKeysAndBackspaces) {
  Random random(23);
  const std::string letters = "qwertyuiopasdfghjklzxcvbnmQWERTOP";
  for (int round = 0; round < 100000; ++round) {
    std::string keys;
    unsigned length = 1 + random.Below(24);
    for (unsigned i = 0; i < length; ++i) {
      unsigned pick = random.Below(10);
      if (pick < 6) {
        keys += letters[random.Below(letters.size())];
      } else if (pick < 8) {
        keys += static_cast<char>(0x20 + random.Below(95));
      } else {
        keys += '\b';
      }
    }
    Compare(keys);
  }
  Report("random keys");
}

TEST_P(ReferenceTest, SentencesWithBackspaces) {
  const HanImeLayout& layout = *GetParam().layout;
  Random random(1);
  for (int round = 0; round < 2000; ++round) {
    std::string keys = KeysFor(layout, FromUtf8(kSentences[round % std::size(kSentences)]));
    for (unsigned n = 1 + random.Below(6); n > 0; --n) {
      keys.insert(random.Below(keys.size() + 1), random.Below(3) + 1, '\b');
    }
    Compare(keys);
  }
  Report("text with backspaces");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReferenceTest,
                         testing::Values(Layout{"2", &han_ime_2set},
                                         Layout{"3f", &han_ime_3set_final},
                                         Layout{"39", &han_ime_3set_390}),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.id[0] == '2'   ? "TwoSet"
                                              : info.param.id[1] == 'f' ? "ThreeSetFinal"
                                                                        : "ThreeSet390");
                         });

}  // namespace
