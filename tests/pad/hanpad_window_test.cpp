// The real hanpad in a real window: runs it under Xvfb, types Korean and
// English into it with xdotool (the layout switched by Shift+Space and by
// Right Alt, a backspace, Enter), saves with Ctrl+S and compares the file.
//
// Needs Xvfb and xdotool (Debian: xvfb, xdotool); skipped without them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// A child process with the test's environment and `display`, killed when the
// guard goes. Its output goes to `output` (a file descriptor) when not -1.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Start(const std::vector<std::string>& args, const std::string& display,
             const std::vector<std::string>& extra = {}, int output = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string variable = *e;
      if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0)
        env.push_back(variable);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0) {
      posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    }
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) pid_ = -1;
    return !failed;
  }
  // Waits up to `timeout` for the child to end: its wait status, or -1.
  int Wait(milliseconds timeout) {
    for (const auto deadline = Clock::now() + timeout; pid_ > 0 && Clock::now() < deadline;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(milliseconds(20));
    }
    return -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Runs a program to its end and returns its standard output ("" on failure).
std::string RunProgram(const std::vector<std::string>& args, const std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  Child child;
  const bool started = child.Start(args, display, {}, fds[1]);
  close(fds[1]);
  std::string output;
  char buffer[4096];
  pollfd entry{fds[0], POLLIN, 0};
  while (started && poll(&entry, 1, 10000) > 0) {
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  const int status = child.Wait(milliseconds(10000));
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : "";
}

TEST(HanpadWindow, TypesKoreanWithXdotoolAndSaves) {
  const std::string xvfb = FindProgram("Xvfb"), xdotool = FindProgram("xdotool");
  if (xvfb.empty() || xdotool.empty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian: xvfb xdotool)";
  ScopedTempDir folder;

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Child server;
  ASSERT_TRUE(server.Start({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                            "800x600x24", "-nolisten", "tcp", "-noreset"},
                           ""));
  close(fds[1]);
  std::string number;
  pollfd entry{fds[0], POLLIN, 0};
  for (char c; poll(&entry, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
  close(fds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = ":" + number;

  WriteFile("leaks.supp", "leak:libdbus-1.so\nleak:libX11.so\n");
  const int log = open("hanpad.log", O_WRONLY | O_CREAT, 0644);
  Child pad;
  ASSERT_TRUE(pad.Start(
      {HANPAD_PATH, "--data", RunDir(), "typed.txt"}, display,
      {"SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=suppressions=" + folder.path() + "/leaks.supp"}, log));
  close(log);
  std::string window;
  for (const auto deadline = Clock::now() + milliseconds(15000);
       window.empty() && Clock::now() < deadline;) {
    window = RunProgram({xdotool, "search", "--onlyvisible", "--pid", std::to_string(pad.pid())},
                        display);
    window = window.substr(0, window.find('\n'));
    if (window.empty()) std::this_thread::sleep_for(milliseconds(100));
  }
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
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile("hanpad.log");
}

}  // namespace
