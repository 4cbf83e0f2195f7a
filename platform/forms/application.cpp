// The application object and the event machinery that both window backends
// share: delivering events, running handlers under the exception display, and
// repainting windows after each handler. The timers are in timer.cpp.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/forms/forms_internal.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_timer.h"
#include "platform/gdi_bitmap.h"
#include "platform/user.h"
#include "platform/win32.h"

namespace {

bool headlessRequested = false;

// The program's file name without folder and extension, the platform's default title.
std::string ProgramName() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "Application";
  std::string name(path, static_cast<std::size_t>(length));
  name = name.substr(name.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

// ---------------------------------------------------------------------------
// The shared machinery
// ---------------------------------------------------------------------------

TWindowBackend* FormsInternal::Backend() {
  if (!Application->backend_) Application->backend_ = MakeHeadlessBackend();
  return Application->backend_.get();
}

int& FormsInternal::HandlerDepth() {
  static int depth = 0;
  return depth;
}

std::vector<TForm*>& FormsInternal::Forms() {
  static auto* forms = new std::vector<TForm*>;
  return *forms;
}

std::vector<TForm*>& FormsInternal::FormsToFree() {
  static auto* forms = new std::vector<TForm*>;
  return *forms;
}

std::uint64_t FormsInternal::Now() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void FormsInternal::ShowForm(TForm* form) {
  TFormWindowState& window = Window(form);
  if (window.open) return;
  if (!Backend()->OpenWindow(form)) {
    Exception failure("The window of " + (form->Name.empty() ? std::string("a form") : form->Name) +
                      " cannot be opened.");
    Application->ShowException(&failure);
    return;
  }
  window.open = true;
  window.caption = form->Caption;
  window.needsPaint = true;
  window.sizeReported = false;
  // Something to look at while the handlers below run (a message box, say).
  Paint(form);
  ReportClientSize(form, form->ClientWidth, form->ClientHeight);
  if (!window.open) return;  // OnResize closed it
  Guarded([form] {
    if (form->OnShow) form->OnShow(form);
  });
  AfterEvent();
}

void FormsInternal::ReportClientSize(TForm* form, int width, int height) {
  TFormWindowState& window = Window(form);
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (window.sizeReported && window.reportedWidth == width && window.reportedHeight == height)
    return;
  window.sizeReported = true;
  window.reportedWidth = width;
  window.reportedHeight = height;
  window.needsPaint = true;
  form->ClientWidth = width;
  form->ClientHeight = height;
  form->Width = width;
  form->Height = height;
  Guarded([form] {
    if (form->OnResize) form->OnResize(form);
  });
  AfterEvent();
}

char FormsInternal::KeyPress(TForm* form, char key) {
  if (!form->Showing()) return key;
  // With KeyPreview the form sees every key before its controls. None of our
  // controls takes keys, so without it the form, being the focused window, gets
  // them all the same.
  Guarded([form, &key] {
    if (form->OnKeyPress) form->OnKeyPress(form, key);
  });
  AfterEvent();
  return key;
}

std::uint16_t FormsInternal::KeyDown(TForm* form, std::uint16_t key, TShiftState shift) {
  if (!form->Showing()) return key;
  Guarded([form, &key, shift] {
    if (form->OnKeyDown) form->OnKeyDown(form, key, shift);
  });
  AfterEvent();
  return key;
}

void FormsInternal::CloseForm(TForm* form) {
  TFormWindowState& window = Window(form);
  if (!window.open) return;
  TCloseAction action = caHide;
  // A handler that fails keeps the form open, as if it had chosen caNone.
  const bool closing = Guarded([form, &action] {
    if (form->OnClose) form->OnClose(form, action);
  });
  if (!closing || action == caNone || !window.open) {
    AfterEvent();
    return;
  }
  if (action == caMinimize) {
    Backend()->MinimizeWindow(form);
    AfterEvent();
    return;
  }
  // Before anything else can run: the form's timers stop with its window.
  StopTimersOf(form);
  Backend()->CloseWindow(form);
  window.open = false;
  if (form == Application->MainForm) {
    Application->Terminate();  // the application frees its main form itself
  } else if (action == caFree) {
    FormsToFree().push_back(form);
  }
  AfterEvent();
}

void FormsInternal::AfterEvent() {
  if (HandlerDepth() == 0) {
    // Forms closed with caFree go now that nothing of theirs runs any more.
    std::vector<TForm*> doomed;
    doomed.swap(FormsToFree());
    for (TForm* form : doomed) delete form;
  }
  SyncTimers(Now());
  const std::vector<TForm*> forms = Forms();  // a handler below may add or delete one
  for (TForm* form : forms) {
    const auto& alive = Forms();
    if (std::find(alive.begin(), alive.end(), form) == alive.end()) continue;
    TFormWindowState& window = Window(form);
    if (!window.open) continue;
    if (form->Caption != window.caption) {
      window.caption = form->Caption;
      Backend()->ShowCaption(form);
    }
    if (window.sizeReported &&
        (form->ClientWidth != window.reportedWidth || form->ClientHeight != window.reportedHeight))
      Backend()->ResizeWindow(form, form->ClientWidth, form->ClientHeight);
    // Every control's request is taken, so that none is left over for later.
    bool repaint = form->TakeRepaintRequest();
    std::size_t index = 0;
    for (int i = 0; i < form->ComponentCount(); ++i) {
      auto* control = dynamic_cast<TControl*>(form->Components(i));
      if (control == nullptr) continue;
      if (control->TakeRepaintRequest()) repaint = true;
      const TPaintedBounds now{control, control->Left, control->Top, control->Width,
                               control->Height};
      if (index >= window.painted.size()) {
        repaint = true;
      } else {
        const TPaintedBounds& then = window.painted[index];
        if (then.control != now.control || then.left != now.left || then.top != now.top ||
            then.width != now.width || then.height != now.height)
          repaint = true;
      }
      ++index;
    }
    if (index != window.painted.size()) repaint = true;
    if (repaint || window.needsPaint) Paint(form);
  }
}

void FormsInternal::Paint(TForm* form) {
  TFormWindowState& window = Window(form);
  std::int64_t width = std::max(window.sizeReported ? window.reportedWidth : form->ClientWidth, 0);
  std::int64_t height =
      std::max(window.sizeReported ? window.reportedHeight : form->ClientHeight, 0);
  // A client area larger than the platform's largest block is not painted at all.
  if (width * height > static_cast<std::int64_t>(GLOBAL_ALLOC_LIMIT / sizeof(std::uint32_t)))
    width = height = 0;

  // Where each image control's bitmap goes: at the control's top-left corner, cut
  // to the control and the window (in 64 bits, so that no position overflows).
  struct Placement {
    const TBitmap* bitmap;
    std::int64_t left, top, x0, y0, x1, y1;
  };
  std::vector<Placement> placements;
  window.painted.clear();
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form->Components(i));
    if (control == nullptr) continue;
    window.painted.push_back(
        {control, control->Left, control->Top, control->Width, control->Height});
    auto* image = dynamic_cast<TImage*>(control);
    const TBitmap* bitmap =
        image != nullptr ? static_cast<TBitmap*>(image->Picture->Bitmap) : nullptr;
    if (bitmap == nullptr) continue;  // no picture yet: the face shows through
    const std::int64_t left = image->Left;
    const std::int64_t top = image->Top;
    Placement p{bitmap,
                left,
                top,
                std::max<std::int64_t>(left, 0),
                std::max<std::int64_t>(top, 0),
                std::min<std::int64_t>(left + std::min(image->Width, bitmap->Width), width),
                std::min<std::int64_t>(top + std::min(image->Height, bitmap->Height), height)};
    if (p.x0 < p.x1 && p.y0 < p.y1) placements.push_back(p);
  }

  // The face colour where the first bitmap does not cover the window: every
  // pixel is written once, by the face or by a bitmap.
  const std::uint32_t face = PixelFromColorRef(static_cast<COLORREF>(form->Color) & 0x00FFFFFFu);
  window.screenWidth = static_cast<int>(width);
  window.screenHeight = static_cast<int>(height);
  window.screen.resize(static_cast<std::size_t>(width * height));
  std::uint32_t* screen = window.screen.data();
  if (placements.empty()) {
    std::fill_n(screen, width * height, face);
  } else {
    const Placement& first = placements.front();
    std::fill_n(screen, first.y0 * width, face);
    for (std::int64_t y = first.y0; y < first.y1; ++y) {
      std::fill(screen + y * width, screen + y * width + first.x0, face);
      std::fill(screen + y * width + first.x1, screen + (y + 1) * width, face);
    }
    std::fill(screen + first.y1 * width, screen + height * width, face);
  }
  for (const Placement& p : placements) {
    for (std::int64_t y = p.y0; y < p.y1; ++y) {
      const std::uint32_t* row = p.bitmap->ScanLine(static_cast<int>(y - p.top));
      std::copy(row + (p.x0 - p.left), row + (p.x1 - p.left), screen + y * width + p.x0);
    }
  }
  window.needsPaint = false;
  Backend()->Present(form);
}

// ---------------------------------------------------------------------------
// TApplication
// ---------------------------------------------------------------------------

TApplication* Application = new TApplication;  // lives as long as the process

TApplication::TApplication() : TComponent(nullptr), Title(ProgramName()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  terminated_ = false;
  if (backend_) return;  // windows may be open on the one chosen before
  if (!headlessRequested && PlatformDisplayAvailable()) {
    std::string error;
    backend_ = MakeSdlBackend(error);
    if (!backend_)
      std::fprintf(stderr, "The display cannot be used (%s); running without a window.\n",
                   error.c_str());
  }
  if (!backend_) backend_ = MakeHeadlessBackend();
  // With a window of ours on the screen, messages are modal boxes over it; a
  // program without one gets them on standard error.
  PlatformSetWindowedMessageBoxes(!backend_->Headless());
}

void TApplication::Run() {
  if (MainForm == nullptr) return;
  FormsInternal::Backend();  // Run without Initialize: headless
  MainForm->Show();
  FormsInternal::Backend()->RunMessageLoop();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::ShowException(Exception* E) {
  const std::string text = E != nullptr ? E->Message : std::string();
  MessageBoxA(nullptr, text.c_str(), Title.c_str(), MB_OK | MB_ICONERROR);
}

// ---------------------------------------------------------------------------
// Headless controls of the backend choice
// ---------------------------------------------------------------------------

void PlatformUseHeadless(bool on) { headlessRequested = on; }

bool PlatformDisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool PlatformUsingHeadless() { return FormsInternal::Backend()->Headless(); }
