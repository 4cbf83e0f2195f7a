// Each program's manual page (docs/man/NAME.1, installed from there) names the
// same options as its --help, so that neither drifts from the other.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli_run.h"
#include "tests/support/test_support.h"

namespace {

// The long options (--name) a text mentions.
std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  const std::regex option("--[a-z][a-z0-9-]*[a-z0-9]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

TEST(ManPages, NameTheOptionsOfHelp) {
  for (const auto& [program, path] : {std::pair<std::string, std::string>{"hantext", HANTEXT_PATH},
                                      {"hanfont", HANFONT_PATH},
                                      {"hankeys", HANKEYS_PATH}}) {
    SCOPED_TRACE(program);
    const CliRun help = RunCli(path, {"--help"});
    ASSERT_EQ(help.status, 0);
    std::string page = ReadFile(SourceDir() + "/docs/man/" + program + ".1");
    ASSERT_FALSE(page.empty());
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");  // roff's escaped hyphens
    EXPECT_EQ(LongOptions(page), LongOptions(help.output));
  }
}

}  // namespace
