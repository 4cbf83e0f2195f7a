// While a modal box waits for its OK, Ctrl-C (SIGINT) and kill (SIGTERM) still
// end the program, also when SDL2 was started first and holds its own signal
// handlers (as it does in the demo). Each case runs a child of this test that
// shows a real box on a private Xvfb display; skipped without Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/testing_internal.h"
#include "platform/user.h"
#include "platform/win32.h"

namespace {

using std::chrono::milliseconds;

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// Xvfb on a free display, ended with the test.
struct Xvfb {
  pid_t pid = -1;
  std::string display;

  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd entry{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && poll(&entry, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    display = number.empty() ? "" : ":" + number;
    return !display.empty();
  }
  ~Xvfb() {
    if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
  }
};

// Waits up to `timeout` for the child; its wait status, or -1 while it runs.
int WaitFor(pid_t child, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return status;
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(milliseconds(10));
  }
}

TEST(MessageBoxSignals, SigintAndSigtermEndTheProgramWhileABoxIsUp) {
  if (!Executable("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
  Xvfb xvfb;
  ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";

  struct Case {
    int signal;
    bool sdlFirst;  // the program started SDL2 (and its signal handlers) itself
    bool ignored;   // the program ignores the signal
  };
  const Case cases[] = {
      {SIGTERM, false, false},
      {SIGINT, true, false},
      {SIGTERM, true, false},
      {SIGINT, false, true},
  };
  for (const Case& c : cases) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setenv("DISPLAY", xvfb.display.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      setenv("HAN_MESSAGE_BOX", "window", 1);
      // No session bus: SDL2 would otherwise start one, in a fork of this child.
      setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
      if (c.ignored) std::signal(c.signal, SIG_IGN);
      if (c.sdlFirst && SDL_Init(SDL_INIT_VIDEO) != 0) _exit(3);
      PlatformCaptureMessageBoxes(false);
      SetMessageBoxHandler(nullptr, nullptr);
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(4);
      MessageBoxA(nullptr, "waiting", "signals", MB_OK);
      _exit(0);  // the box was closed or never shown
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The box is up well within this time; a child that is no longer there
    // never showed it.
    std::this_thread::sleep_for(milliseconds(700));
    ASSERT_EQ(WaitFor(child, milliseconds(0)), -1) << "no box was shown";
    kill(child, c.signal);
    int status = WaitFor(child, milliseconds(c.ignored ? 500 : 5000));
    if (c.ignored) {
      EXPECT_EQ(status, -1) << "an ignored signal ended the program";
      kill(child, SIGTERM);
      status = WaitFor(child, milliseconds(5000));
      EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    } else {
      EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
          << "signal " << c.signal << (c.sdlFirst ? " after SDL_Init" : "") << ": status "
          << status;
    }
    if (status == -1) kill(child, SIGKILL), waitpid(child, nullptr, 0);
  }
}

}  // namespace
