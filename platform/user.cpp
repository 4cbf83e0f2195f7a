// MessageBoxA: a real modal box through SDL2 when a display is there, standard
// error otherwise, or a record for tests. Any thread may show a box; the record
// of captured boxes is guarded by a mutex.
#include "platform/user.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

std::atomic<bool> capturing{false};
std::mutex capturedLock;  // guards Captured()
std::vector<CapturedMessageBox>& Captured() {
  static auto* boxes = new std::vector<CapturedMessageBox>;
  return *boxes;
}
SDL_Window* parentWindow = nullptr;

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

Uint32 SdlFlags(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
  }
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string textBytes = text != nullptr ? text : "";
  const std::string captionBytes = caption != nullptr ? caption : "";
  if (capturing) {
    const std::lock_guard<std::mutex> guard(capturedLock);
    Captured().push_back({captionBytes, textBytes, type, owner});
    return IDOK;
  }
  const std::string utf8Text = Cp949ToUtf8(textBytes);
  const std::string utf8Caption = Cp949ToUtf8(captionBytes);
  if (DisplayAvailable() && SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (DisplayAvailable() && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
      SDL_ShowSimpleMessageBox(SdlFlags(type), utf8Caption.c_str(), utf8Text.c_str(),
                               parentWindow) == 0)
    return IDOK;
  std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
  return IDOK;
}

void PlatformSetMessageBoxParent(SDL_Window* window) { parentWindow = window; }

void PlatformCaptureMessageBoxes(bool on) { capturing = on; }
const std::vector<CapturedMessageBox>& PlatformCapturedMessageBoxes() { return Captured(); }
void PlatformClearCapturedMessageBoxes() {
  const std::lock_guard<std::mutex> guard(capturedLock);
  Captured().clear();
}
