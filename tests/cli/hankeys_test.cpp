// hankeys run as a user runs it: keys on the command line or a session a line
// on standard input, the text on standard output, usage errors on standard
// error with status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

struct Case {
  std::vector<std::string> arguments;
  std::string input;
  std::string output;
};

TEST(Hankeys, TypesEachSession) {
  ScopedTempDir folder;  // where the runs leave their output
  const Case cases[] = {
      {{"dkssudgktpdy"}, "", "안녕하세요\n"},
      {{"gksrmf", "dlqfur"}, "", "한글 입력\n"},  // arguments joined by a space
      {{"--keyboard", "3f", "jfshea"}, "", "안녕\n"},
      {{"--keyboard=39", "kfV"}, "", "갏\n"},
      // A session a line; a line that ends in a composed syllable commits it;
      // an empty line stays one; CRLF lines too.
      {{}, "ekfrl\nrkqt tks\n\nwkd\r\n", "달기\n값 산\n\n장\n"},
      // 0x08 is backspace: jamo of the syllable being composed, then characters.
      {{},
       "ekfr\b\b\n"
       "gks\b\b\b\bdk\n",
       "다\n아\n"},
      // What is no key (UTF-8 text, a tab) ends the syllable and is copied.
      {{}, "gks한\tr\n", "한한\tㄱ\n"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    CliRun run = RunCli(HANKEYS_PATH, c.arguments, c.input);
    EXPECT_EQ(run.status, 0) << c.input;
    EXPECT_EQ(run.output, c.output) << c.input;
    EXPECT_EQ(run.errors, "");
  }
}

TEST(Hankeys, UsageErrorsAreOneLineWithStatusTwo) {
  ScopedTempDir folder;
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--keyboard", "4", "rk"}, {"--keyboard"}, {"--layout", "2"}}) {
    CliRun run = RunCli(HANKEYS_PATH, arguments);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_EQ(run.output, "");
    ASSERT_FALSE(run.errors.empty());
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("hankeys: ", 0), 0u) << run.errors;
  }
}

}  // namespace
