// MessageBoxA: a program's own handler, a record for tests, a real modal box
// through SDL2 while a window of ours runs, or one line on standard error. Any
// thread may show a box; the record of captured boxes is guarded by a mutex.
#include "platform/user.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/testing_internal.h"
#include "platform/win32.h"

namespace {

std::atomic<bool> capturing{false};
std::mutex capturedLock;  // guards Captured()
std::vector<CapturedMessageBox>& Captured() {
  static auto* boxes = new std::vector<CapturedMessageBox>;
  return *boxes;
}
SDL_Window* parentWindow = nullptr;
MessageBoxHandler handler = nullptr;
void* handlerData = nullptr;
bool windowed = false;

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The box is wanted while a window of ours runs, or when the user asks for it.
bool BoxWanted() {
  if (windowed) return true;
  const char* wanted = std::getenv("HAN_MESSAGE_BOX");
  return wanted != nullptr && std::strcmp(wanted, "window") == 0;
}

Uint32 SdlFlags(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
  }
}

// SDL2 turns SIGINT and SIGTERM into a quit event, which nobody reads while the
// box waits: for as long as it is up, the two signals get their default action
// back, so that Ctrl-C and kill end the program. A signal the program ignores
// stays ignored; the previous handlers return afterwards.
struct EndableSignals {
  static constexpr int kSignals[2] = {SIGINT, SIGTERM};
  struct sigaction previous[2];
  bool replaced[2] = {false, false};

  EndableSignals() {
    for (int i = 0; i < 2; ++i) {
      if (sigaction(kSignals[i], nullptr, &previous[i]) != 0) continue;
      if ((previous[i].sa_flags & SA_SIGINFO) == 0 && previous[i].sa_handler == SIG_IGN) continue;
      struct sigaction fallback {};
      fallback.sa_handler = SIG_DFL;
      sigemptyset(&fallback.sa_mask);
      replaced[i] = sigaction(kSignals[i], &fallback, nullptr) == 0;
    }
  }
  ~EndableSignals() {
    for (int i = 0; i < 2; ++i)
      if (replaced[i]) sigaction(kSignals[i], &previous[i], nullptr);
  }
  EndableSignals(const EndableSignals&) = delete;
  EndableSignals& operator=(const EndableSignals&) = delete;
};

// Shows the modal box; false when there is no display or SDL2 cannot show it.
bool ShowBox(const std::string& caption, const std::string& text, UINT type) {
  if (!DisplayAvailable()) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // Started here, SDL2 must not keep its signal handlers after the box: a
    // command-line program would no longer end on Ctrl-C. A program that
    // starts SDL2 itself decides for itself.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  const EndableSignals endable;
  return SDL_ShowSimpleMessageBox(SdlFlags(type), caption.c_str(), text.c_str(), parentWindow) == 0;
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string textBytes = text != nullptr ? text : "";
  const std::string captionBytes = caption != nullptr ? caption : "";
  if (handler != nullptr) {
    const std::string utf8Text = Cp949ToUtf8(textBytes);
    const std::string utf8Caption = Cp949ToUtf8(captionBytes);
    const MessageBoxRequest message{utf8Caption.c_str(),
                                    utf8Text.c_str(),
                                    captionBytes.c_str(),
                                    textBytes.c_str(),
                                    type,
                                    owner};
    return handler(&message, handlerData);
  }
  if (capturing) {
    const std::lock_guard<std::mutex> guard(capturedLock);
    Captured().push_back({captionBytes, textBytes, type, owner});
    return IDOK;
  }
  const std::string utf8Text = Cp949ToUtf8(textBytes);
  const std::string utf8Caption = Cp949ToUtf8(captionBytes);
  if (BoxWanted() && ShowBox(utf8Caption, utf8Text, type)) return IDOK;
  if (utf8Caption.empty())
    std::fprintf(stderr, "%s\n", utf8Text.c_str());
  else
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  return IDOK;
}

void SetMessageBoxHandler(MessageBoxHandler newHandler, void* userData) {
  handler = newHandler;
  handlerData = newHandler != nullptr ? userData : nullptr;
}

void PlatformSetWindowedMessageBoxes(bool on) { windowed = on; }

void PlatformSetMessageBoxParent(SDL_Window* window) { parentWindow = window; }

void PlatformCaptureMessageBoxes(bool on) { capturing = on; }
const std::vector<CapturedMessageBox>& PlatformCapturedMessageBoxes() { return Captured(); }
void PlatformClearCapturedMessageBoxes() {
  const std::lock_guard<std::mutex> guard(capturedLock);
  Captured().clear();
}
