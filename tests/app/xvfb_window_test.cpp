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
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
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

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The full path of a program found on PATH, or "".
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// The test's environment for a child, with the display replaced.
std::vector<std::string> ChildEnvironment(const std::string& display,
                                          const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
    env.push_back(variable);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// A child process, killed (with everything it still holds) when the guard goes.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Kill(); }

  // Starts `args[0]` (a full path) in `folder` with `env`; standard output and
  // error go to `outputFd` when it is not -1. Returns false when it cannot start.
  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& folder, int outputFd) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      // The child dies with the test, whatever becomes of the test.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      if (outputFd >= 0) {
        dup2(outputFd, STDOUT_FILENO);
        dup2(outputFd, STDERR_FILENO);
      }
      if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    return true;
  }

  pid_t pid() const { return pid_; }

  // Waits up to `timeout` for the child to end; returns its wait status, or -1.
  int Wait(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (pid_ > 0) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        return status;
      }
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(milliseconds(10));
    }
    return -1;
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Runs a command to its end (at most `timeout`) and returns its standard output;
// `ok` tells whether it ended with status 0.
std::string RunCommand(const std::vector<std::string>& args, const std::string& display,
                       milliseconds timeout, bool& ok) {
  ok = false;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  Child child;
  const bool started = child.Start(args, ChildEnvironment(display, {}), "", pipeFds[1]);
  close(pipeFds[1]);
  std::string output;
  const auto deadline = Clock::now() + timeout;
  while (started) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd entry{pipeFds[0], POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(left)) <= 0) break;
    char buffer[4096];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  const int status = child.Wait(std::max(left, milliseconds(0)));
  ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return output;
}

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

  // Starts Xvfb on a free display and returns its name (":N"), or "".
  std::string StartXvfb() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "";
    const bool started = xserver_.Start({xvfb_, "-displayfd", std::to_string(pipeFds[1]), "-screen",
                                         "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                                        ChildEnvironment("", {}), "", -1);
    close(pipeFds[1]);
    std::string number;
    pollfd entry{pipeFds[0], POLLIN, 0};
    while (started && poll(&entry, 1, 10000) > 0) {
      char c;
      if (read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(pipeFds[0]);
    return number.empty() ? "" : ":" + number;
  }

  // The demo's window: the first mapped window of its process, as a decimal id.
  std::string FindWindow(pid_t pid) {
    const auto deadline = Clock::now() + milliseconds(15000);
    while (Clock::now() < deadline) {
      bool ok = false;
      const std::string found =
          RunCommand({xdotool_, "search", "--onlyvisible", "--pid", std::to_string(pid)}, display_,
                     milliseconds(5000), ok);
      if (ok && !found.empty()) return found.substr(0, found.find('\n'));
      std::this_thread::sleep_for(milliseconds(100));
    }
    return "";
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

  display_ = StartXvfb();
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
  const std::string window = FindWindow(demo.pid());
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
