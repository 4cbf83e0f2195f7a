// The window part's message box: a modal SDL2 box, over the main window while
// one is open, and the part's registration with the platform, so that a
// program linked with HanBitmap::window gets real windows and boxes, and one
// without it links no SDL2.
#include <SDL.h>

#include <csignal>
#include <string>

#include "platform/forms/forms_internal.h"
#include "platform/user.h"
#include "platform/win32.h"

namespace {

SDL_Window* parentWindow = nullptr;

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
bool ShowSdlBox(const std::string& caption, const std::string& text, UINT type) {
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

// Registers the part when the program starts.
struct WindowPart {
  WindowPart() {
    PlatformSetWindowMessageBox(ShowSdlBox);
    SetWindowBackendMaker(MakeSdlBackend);
  }
};
const WindowPart windowPart;

}  // namespace

void PlatformSetMessageBoxParent(SDL_Window* window) { parentWindow = window; }

// What the build tells the linker to keep (--undefined), so that the part's
// registration above is linked in from its static library.
extern "C" const int han_window_part = 1;
