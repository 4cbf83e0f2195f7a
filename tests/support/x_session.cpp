/*
 * Runs programs for the window tests and collects what they report. FindProgram supplies the full
 * paths that Child::Start needs, because execve does no PATH search. StartXvfb returns a display
 * name, which RunCommand and FindWindow then put into the environment of their own children. A
 * Child owns one process through pid_, which is -1 when there is nothing left to reap.
 */
#include "tests/support/x_session.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

extern char** environ;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // With "/a:/b" start goes 0, 3, 6 and the loop ends past size 5. Empty entries, as after a
  // trailing colon, are skipped below.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

std::vector<std::string> ChildEnvironment(const std::string& display,
                                          const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // rfind at position 0 is a prefix test. WAYLAND_DISPLAY goes too, or a toolkit could open its
    // window on the desktop's Wayland session instead of the given X display.
    if (variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
    env.push_back(variable);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

bool Child::Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& folder, int outputFd) {
  // Both arrays are built before fork, leaving the child only system calls to make before execve.
  // They borrow the strings of args and env.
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
    // If the parent died before prctl took effect, no death signal would come; a changed parent
    // pid reveals that. A failed chdir or execve also exits with 127, so Start still returns true
    // and the failure shows in the wait status.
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

int Child::Wait(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Once reaped, the pid may be reused by the system, so it is forgotten and Kill cannot hit a
      // stranger. After a timeout pid_ stays set and the child keeps running until Kill.
      pid_ = -1;
      return status;
    }
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return -1;
}

void Child::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string RunCommand(const std::vector<std::string>& args, const std::string& display,
                       milliseconds timeout, bool& ok) {
  ok = false;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  Child child;
  const bool started = child.Start(args, ChildEnvironment(display, {}), "", pipeFds[1]);
  // The parent's copy of the write end must go, or read would never see end of file after the
  // child exits.
  close(pipeFds[1]);
  std::string output;
  const auto deadline = Clock::now() + timeout;
  while (started) {
    // One deadline covers all reads and the final wait: with a 5000 ms limit and 4200 ms used,
    // poll gets at most 800.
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
  // A deadline already passed becomes a zero timeout, which still checks the child once. A child
  // that is still running is killed when `child` goes out of scope.
  const int status = child.Wait(std::max(left, milliseconds(0)));
  ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return output;
}

std::string StartXvfb(const std::string& xvfb, const std::string& screen, Child& server) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  // No auto-repeat (-r): a key pressed by xdotool whose release comes late, on a
  // loaded machine, is still one key.
  const bool started = server.Start({xvfb, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                     screen, "-nolisten", "tcp", "-noreset", "-r"},
                                    ChildEnvironment("", {}), "", -1);
  // Xvfb inherited the write end and writes the display number and a newline to it once it has
  // chosen one: "99\n" becomes ":99". If it exits first, read meets end of file and the result is
  // "".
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

std::string FindWindow(const std::string& xdotool, const std::string& display, pid_t pid,
                       milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (Clock::now() < deadline) {
    bool ok = false;
    // The window may not be mapped yet, so the search repeats every 100 ms. xdotool prints one id
    // per line, and the first is taken.
    const std::string found =
        RunCommand({xdotool, "search", "--onlyvisible", "--pid", std::to_string(pid)}, display,
                   milliseconds(5000), ok);
    if (ok && !found.empty()) return found.substr(0, found.find('\n'));
    std::this_thread::sleep_for(milliseconds(100));
  }
  return "";
}
