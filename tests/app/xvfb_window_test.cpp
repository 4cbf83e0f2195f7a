// The real program in a real window: runs the demo under Xvfb, presses Enter with
// xdotool, captures the window with xwd and compares it pixel for pixel with the
// headless backend's picture of the same state, made here in the test.
//
// The number of ticks between two key presses is not fixed, so the comparison is
// made where the state is known: after start-up (no tick yet), and after Enter
// twice (start, stop), when the window stands still; for the second, the headless
// window is ticked one tick at a time until a frame matches the capture exactly.
//
// Needs Xvfb, xdotool and xwd (Debian: xvfb, xdotool, x11-apps); skipped without them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/Sample.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "tests/app/xwd_reader.h"
#include "tests/support/test_support.h"
#include "tests/support/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Difference {
  std::size_t count = 0;
  std::string first;
};

Difference Compare(const XwdPicture& captured, const THeadlessPicture& expected) {
  Difference difference;
  if (captured.width != expected.width || captured.height != expected.height) {
    difference.count = SIZE_MAX;
    difference.first = "size " + std::to_string(captured.width) + "x" +
                       std::to_string(captured.height) + ", expected " +
                       std::to_string(expected.width) + "x" + std::to_string(expected.height);
    return difference;
  }
  for (std::size_t i = 0; i < captured.pixels.size(); ++i) {
    if (captured.pixels[i] == expected.pixels[i]) continue;
    if (difference.count++ == 0) {
      char text[128];
      std::snprintf(text, sizeof text, "(%zu, %zu): 0x%06X, expected 0x%06X",
                    i % static_cast<std::size_t>(captured.width),
                    i / static_cast<std::size_t>(captured.width), captured.pixels[i],
                    expected.pixels[i]);
      difference.first = text;
    }
  }
  return difference;
}

class XvfbWindow : public testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = FindProgram("Xvfb");
    xdotool_ = FindProgram("xdotool");
    xwd_ = FindProgram("xwd");
    if (xvfb_.empty() || xdotool_.empty() || xwd_.empty())
      GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed (Debian: xvfb xdotool x11-apps); "
                      "the real window is not tested";
  }

  // Sets error only for this attempt: an early try may fail while the window is still
  // being mapped, and a later success must not carry that failure along.
  bool Capture(const std::string& window, XwdPicture& picture, std::string& error) {
    error.clear();
    const std::string file = folder_.path() + "/window.xwd";
    bool ok = false;
    RunCommand({xwd_, "-id", window, "-silent", "-out", file}, display_, milliseconds(5000), ok);
    if (!ok) {
      error = "xwd failed";
      return false;
    }
    return ReadXwd(ReadFile(file), picture, error);
  }

  ScopedTempDir folder_;
  std::string xvfb_, xdotool_, xwd_;
  std::string display_;
  Child xserver_;
};

TEST_F(XvfbWindow, TheRealWindowShowsWhatTheHeadlessWindowShows) {
  for (const char* name : {"Han.Fnt", "Eng.Fnt", "Code.Dat", "Test.Txt", "Test.Pcx"})
    CopyFromRunDir(name);

  // The same window, headless, in this process.
  PlatformUseHeadless(true);
  Application->Initialize();
  Application->CreateForm(HanWin);
  HeadlessShow(HanWin);
  const THeadlessPicture startUp = HeadlessWindowPixels(HanWin);
  ASSERT_EQ(startUp.width, 613);
  ASSERT_TRUE(TakeMessageBoxes().empty());

  display_ = StartXvfb(xvfb_, "1024x768x24", xserver_);
  ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  // The sanitizer build reports the session bus library's own leftovers at exit.
  WriteFile("leaks.supp", "leak:libdbus-1.so\nleak:libX11.so\n");
  const int log = open((folder_.path() + "/handemo.log").c_str(), O_WRONLY | O_CREAT, 0644);
  Child demo;
  ASSERT_TRUE(demo.Start(
      {HANDEMO_PATH},
      ChildEnvironment(display_, {"SDL_VIDEODRIVER=x11",
                                  "LSAN_OPTIONS=suppressions=" + folder_.path() + "/leaks.supp"}),
      folder_.path(), log));
  close(log);
  const std::string window = FindWindow(xdotool_, display_, demo.pid());
  ASSERT_FALSE(window.empty()) << "no window appeared; the program said:\n"
                               << ReadFile("handemo.log");

  // After start-up: the window, once painted, is exactly the headless one.
  XwdPicture captured;
  std::string error;
  Difference difference;
  for (const auto deadline = Clock::now() + milliseconds(15000); Clock::now() < deadline;) {
    if (Capture(window, captured, error)) {
      difference = Compare(captured, startUp);
      if (difference.count == 0) break;
    }
    std::this_thread::sleep_for(milliseconds(100));
  }
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(difference.count, 0u) << "after start-up, first difference at " << difference.first;

  // Enter twice, some ticks apart: the display runs, then stands still.
  bool ok = false;
  RunCommand({xdotool_, "windowfocus", "--sync", window}, display_, milliseconds(5000), ok);
  ASSERT_TRUE(ok) << "the window cannot take the focus";
  RunCommand({xdotool_, "key", "--delay", "300", "Return", "Return"}, display_, milliseconds(10000),
             ok);
  ASSERT_TRUE(ok) << "xdotool could not type";
  XwdPicture still;
  XwdPicture previous;
  bool stable = false;
  for (const auto deadline = Clock::now() + milliseconds(15000); Clock::now() < deadline;) {
    std::this_thread::sleep_for(milliseconds(200));
    if (!Capture(window, still, error)) continue;
    if (still.pixels == previous.pixels && still.pixels != captured.pixels) {
      stable = true;
      break;
    }
    previous = still;
  }
  ASSERT_TRUE(stable) << "the display did not start and stop";

  // The headless window, tick after tick, until it shows the same.
  ASSERT_EQ(HeadlessKeyPress(HanWin, '\r'), '\0');
  int matched = -1;
  Difference closest;
  closest.count = SIZE_MAX;
  for (int tick = 1; tick <= 3000 && matched < 0; ++tick) {
    ASSERT_EQ(HeadlessTick(), 1);
    const Difference d = Compare(still, HeadlessWindowPixels(HanWin));
    if (d.count == 0) matched = tick;
    if (d.count < closest.count) closest = d;
  }
  EXPECT_GT(matched, 0) << "no headless frame matches the window; the closest differs in "
                        << closest.count << " pixels, first at " << closest.first;
  std::printf("the window matched the headless frame after %d ticks\n", matched);

  // A quit request closes the window the regular way, and the program returns 0.
  kill(demo.pid(), SIGTERM);
  const int status = demo.Wait(milliseconds(15000));
  ASSERT_NE(status, -1) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "exit status " << status << "; the program said:\n"
      << ReadFile("handemo.log");
  HeadlessClose(HanWin);
  delete HanWin;
  HanWin = nullptr;
  if (TextFile != nullptr) std::fclose(TextFile);
  TextFile = nullptr;
}

}  // namespace
