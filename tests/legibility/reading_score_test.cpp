// The judge's scoring: alignment by fewest edits, so one missed or made-up syllable
// costs only itself, and a syllable misread keeps its initial when it has it.
#include "tests/legibility/reading_score.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadingScoreTest, AlignsByFewestEditsAndCountsInitials) {
  // 가 나 다 라 마 (initials ㄱ ㄴ ㄷ ㄹ ㅁ) and what might be read of them.
  const std::vector<int> shown = SyllablesOf("가나다라마");
  struct Case {
    const char* read;
    long right, initials;
  } cases[] = {
      {"가나다라마", 5, 5},
      {"가다라마", 4, 4},      // 나 missed: the rest still pair up
      {"가나X다라마", 5, 5},   // something made up in between (not a syllable)
      {"가나나다라마", 5, 5},  // a syllable made up
      {"각나도라마", 3, 5},    // 가→각, 다→도: wrong syllables, right initials
      {"", 0, 0},
      {"바사아자차카", 0, 0},
  };
  for (const Case& c : cases) {
    const ReadingScore s = ScoreReading(shown, SyllablesOf(c.read));
    EXPECT_EQ(s.shown, 5) << c.read;
    EXPECT_EQ(s.right, c.right) << c.read;
    EXPECT_EQ(s.initialsRight, c.initials) << c.read;
  }
}

TEST(ReadingScoreTest, PrefersRightSyllablesOverRightInitials) {
  // 가 고 read as 고 각: 가 missed and 각 made up (two edits, 고 right) beats 가→고 and
  // 고→각 (two edits too, both initials right but no syllable).
  const ReadingScore s = ScoreReading(SyllablesOf("가고"), SyllablesOf("고각"));
  EXPECT_EQ(s.right, 1);
  EXPECT_EQ(s.initialsRight, 1);
  // With as many edits either way, the pairing that keeps an initial wins: 가나 read 고.
  EXPECT_EQ(ScoreReading(SyllablesOf("가나"), SyllablesOf("고")).initialsRight, 1);
}

TEST(ReadingScoreTest, TextBecomesSyllablesAndSpaces) {
  EXPECT_EQ(SyllablesOf("A가, \xFF힣\n"), (std::vector<int>{0, 11171}));
  EXPECT_EQ(SyllablesOrSpacesOf("가  나\t\n다."), (std::vector<int>{0, -1, 1176, -1, 1764}));
}

}  // namespace
