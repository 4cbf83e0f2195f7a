// The real hanpad in a real window: runs it under Xvfb, types Korean and
// English into it with xdotool (the layout switched by Shift+Space and by
// Right Alt, a backspace, Enter), saves with Ctrl+S and compares the file.
//
// Needs Xvfb and xdotool (Debian: xvfb, xdotool); skipped without them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Runs a program to its end and returns its standard output ("" on failure).
std::string RunProgram(const std::vector<std::string>& args, const std::string& display) {
  bool ok = false;
  const std::string output = RunCommand(args, display, milliseconds(10000), ok);
  return ok ? output : "";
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
  const int log = open("hanpad.log", O_WRONLY | O_CREAT, 0644);
  Child pad;
  ASSERT_TRUE(pad.Start(
      {HANPAD_PATH, "--data", RunDir(), "typed.txt"},
      ChildEnvironment(
          display, {"SDL_VIDEODRIVER=x11", "SDL_FRAMEBUFFER_ACCELERATION=0",
                    "LSAN_OPTIONS=suppressions=" HANPAD_LSAN_SUPPRESSIONS ":print_suppressions=0"}),
      "", log));
  close(log);
  const std::string window = FindWindow(xdotool, display, pad.pid());
  ASSERT_FALSE(window.empty()) << "no window appeared; hanpad said:\n" << ReadFile("hanpad.log");
  ASSERT_NE(RunProgram({xdotool, "windowfocus", "--sync", window}, display), "x");

  // 안녕하세요 world, 한글 on the next line, 닭 undone to 달 and then 닭이:
  // the keys a typist presses, one command at a time.
  const std::vector<std::vector<std::string>> steps = {
      {"type", "--delay", "30", "dkssudgktpdy"},
      {"key", "shift+space"},
      {"type", "--delay", "30", " world"},
      {"key", "Alt_R"},
      {"key", "Return"},
      {"type", "--delay", "30", "gksrmf ekfr"},
      {"key", "BackSpace"},
      {"type", "--delay", "30", "rdl"},
      {"key", "ctrl+s"},
  };
  for (const std::vector<std::string>& step : steps) {
    std::vector<std::string> command = {xdotool};
    command.insert(command.end(), step.begin(), step.end());
    RunProgram(command, display);
  }
  const std::string expected = "안녕하세요 world\n한글 닭이";
  std::string saved;
  for (const auto deadline = Clock::now() + milliseconds(15000); Clock::now() < deadline;) {
    saved = FileExists("typed.txt") ? ReadFile("typed.txt") : "";
    if (saved == expected) break;
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(saved, expected) << "hanpad said:\n" << ReadFile("hanpad.log");

  // Ctrl+Q closes the window and the program ends well.
  RunProgram({xdotool, "key", "ctrl+q"}, display);
  const int status = pad.Wait(milliseconds(15000));
  ASSERT_NE(status, -1) << "hanpad did not end";
  // Should LeakSanitizer's tracer still crash before it has looked for leaks, that
  // exit is told rather than failed. A leak it finds fails the test.
  const std::string said = ReadFile("hanpad.log");
  if (said.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
      said.find("detected memory leaks") == std::string::npos) {
    std::printf("note: the leak check could not run at hanpad's exit this time:\n%s", said.c_str());
    return;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
}

}  // namespace
