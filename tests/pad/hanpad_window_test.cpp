// The real hanpad in a real window: runs it under Xvfb, types Korean and
// English into it with xdotool (the layout switched by Shift+Space and by
// Right Alt, a backspace, Enter), saves with Ctrl+S and compares the file.
// Every wait polls with a generous limit, never sleeps a fixed time, so that a
// loaded machine passes as an idle one does, and no slower there.
//
// Needs Xvfb and xdotool (Debian: xvfb, xdotool); skipped without them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long any one step may take: far more than an idle machine needs (a step
// takes well under a second there), so that a loaded one still passes. Every
// wait polls, so an idle run takes no longer for it.
constexpr milliseconds kPatience(60000);

// Runs a program to its end; true when it ended with status 0.
bool RunProgram(const std::vector<std::string>& args, const std::string& display) {
  bool ok = false;
  RunCommand(args, display, kPatience, ok);
  return ok;
}

// Polls the saved file until it holds `expected` or `patience` has passed;
// returns what it held last ("" when it is not there).
std::string WaitForSaved(const std::string& expected, milliseconds patience) {
  std::string saved;
  for (const auto deadline = Clock::now() + patience;;) {
    saved = FileExists("typed.txt") ? ReadFile("typed.txt") : "";
    if (saved == expected || Clock::now() > deadline) return saved;
    std::this_thread::sleep_for(milliseconds(5));
  }
}

TEST(HanpadWindow, TypesKoreanWithXdotoolAndSaves) {
  const std::string xvfb = FindProgram("Xvfb"), xdotool = FindProgram("xdotool");
  if (xvfb.empty() || xdotool.empty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian: xvfb xdotool)";
  ScopedTempDir folder;

  Child server;
  const std::string display = StartXvfb(xvfb, "800x600x24", server);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";

  // In the sanitizer build hanpad's exit is checked for leaks, but for the block
  // D-Bus keeps to the end (the suppressions). The window's surface is shown by X
  // itself rather than through OpenGL: the GL driver SDL2 would load for it, and
  // unload as the window goes, leaves a thread-local block that LeakSanitizer's
  // tracer crashed on in about one exit in ten.
  const int log = open("hanpad.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Child pad;
  ASSERT_TRUE(pad.Start(
      {HANPAD_PATH, "--data", RunDir(), "typed.txt"},
      ChildEnvironment(
          display, {"SDL_VIDEODRIVER=x11", "SDL_FRAMEBUFFER_ACCELERATION=0",
                    "LSAN_OPTIONS=suppressions=" HANPAD_LSAN_SUPPRESSIONS ":print_suppressions=0"}),
      "", log));
  close(log);
  const std::string window = FindWindow(xdotool, display, pad.pid(), kPatience);
  ASSERT_FALSE(window.empty()) << "no window appeared; hanpad said:\n" << ReadFile("hanpad.log");
  ASSERT_TRUE(RunProgram({xdotool, "windowfocus", "--sync", window}, display));

  // A mapped, focused window may not yet be reading its keys: Ctrl+S, pressed
  // until the empty document is saved, shows that it is.
  for (const auto deadline = Clock::now() + kPatience; !FileExists("typed.txt");) {
    ASSERT_LT(Clock::now(), deadline) << "hanpad never saved; it said:\n" << ReadFile("hanpad.log");
    ASSERT_TRUE(RunProgram({xdotool, "key", "ctrl+s"}, display));
    WaitForSaved("", milliseconds(500));
  }
  ASSERT_EQ(ReadFile("typed.txt"), "");

  // 안녕하세요 world, 한글 on the next line, 닭 undone to 달 and then 닭이: the
  // keys a typist presses, in groups of letters typed and then keys pressed,
  // one xdotool command line a group. Each group saves (the syllable being
  // composed is saved with the text, and stays composing), and the file is
  // awaited before the next group.
  const struct {
    const char* letters;
    std::vector<std::string> keys;
    std::string saved;
  } groups[] = {
      {"dkssudgktpdy", {"ctrl+s", "shift+space"}, "안녕하세요"},
      {" world", {"ctrl+s", "Alt_R", "Return"}, "안녕하세요 world"},
      {"gksrmf ekfr", {"BackSpace", "ctrl+s"}, "안녕하세요 world\n한글 달"},
      {"rdl", {"ctrl+s"}, "안녕하세요 world\n한글 닭이"},
  };
  for (const auto& group : groups) {
    // `type` takes one argument and the next command follows; `key` takes the rest.
    std::vector<std::string> command = {xdotool, "type", "--delay", "15", "--args", "1"};
    command.insert(command.end(), {group.letters, "key"});
    command.insert(command.end(), group.keys.begin(), group.keys.end());
    ASSERT_TRUE(RunProgram(command, display)) << group.letters;
    ASSERT_EQ(WaitForSaved(group.saved, kPatience), group.saved) << "hanpad said:\n"
                                                                 << ReadFile("hanpad.log");
  }

  // Ctrl+Q closes the window and the program ends well: status 0, and in the
  // sanitizer build a leak check that ran and found nothing. Should
  // LeakSanitizer's tracer crash before it has looked, the exit is a failure
  // like any other crash: the check did not happen.
  ASSERT_TRUE(RunProgram({xdotool, "key", "ctrl+q"}, display));
  const int status = pad.Wait(kPatience);
  ASSERT_NE(status, -1) << "hanpad did not end";
  const std::string said = ReadFile("hanpad.log");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                              : "exit status " + std::to_string(WEXITSTATUS(status)))
      << "; hanpad said:\n"
      << said;
  EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
}

}  // namespace
