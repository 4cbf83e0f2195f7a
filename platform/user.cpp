// MessageBoxA: a program's own handler, a record for tests, a real modal box
// through the window part (when the program has it) while a window of ours
// runs, or one line on standard error. Any thread may show a box; the record
// of captured boxes is guarded by a mutex.
#include "platform/user.h"

#include <atomic>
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

WindowMessageBox windowBox = nullptr;  // set by the window part, when linked

// Shows the modal box; false when the window part is not in the program, there
// is no display, or the box cannot be shown.
bool ShowBox(const std::string& caption, const std::string& text, UINT type) {
  return windowBox != nullptr && DisplayAvailable() && windowBox(caption, text, type);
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

void PlatformSetWindowMessageBox(WindowMessageBox show) { windowBox = show; }

void PlatformCaptureMessageBoxes(bool on) { capturing = on; }
const std::vector<CapturedMessageBox>& PlatformCapturedMessageBoxes() { return Captured(); }
void PlatformClearCapturedMessageBoxes() {
  const std::lock_guard<std::mutex> guard(capturedLock);
  Captured().clear();
}
