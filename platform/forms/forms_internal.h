// Inside the form layer: what the application, the forms and the two window
// backends share. Not for programs (they use vcl_forms.h and headless.h).
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_timer.h"

struct SDL_Window;

// Where one control was when the window was last painted.
struct TPaintedBounds {
  TControl* control;
  int left, top, width, height;
};

// A form's window as the layer sees it, whichever backend draws it.
struct TFormWindowState {
  bool open = false;        // the window exists and is shown
  bool needsPaint = false;  // the whole client area must be painted again
  bool sizeReported = false;
  int reportedWidth = 0;  // the client size last reported to the form
  int reportedHeight = 0;
  // The picture of the client area as last painted: what the window shows.
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<std::uint32_t> screen;  // 0x00RRGGBB, row after row from the top
  std::vector<TPaintedBounds> painted;
  std::string caption;        // the caption the window carries
  SDL_Window* sdl = nullptr;  // SDL backend: the window
};

// A window backend: opens, paints and closes the forms' windows and runs the
// message loop. Everything else (events, painting into `screen`) is shared.
class TWindowBackend {
 public:
  virtual ~TWindowBackend() = default;
  virtual bool Headless() const = 0;
  // Opens the form's window at (Left, Top), ClientWidth x ClientHeight, with
  // its caption. Returns false when no window can be made.
  virtual bool OpenWindow(TForm* form) = 0;
  virtual void CloseWindow(TForm* form) = 0;
  virtual void MinimizeWindow(TForm* form) = 0;
  // The form's Caption changed: show it.
  virtual void ShowCaption(TForm* form) = 0;
  // The program set another client size: make the window that size. The backend
  // reports the size once the window has it (FormsInternal::ReportClientSize).
  virtual void ResizeWindow(TForm* form, int width, int height) = 0;
  // Shows the form's `screen` in its window.
  virtual void Present(TForm* form) = 0;
  // Runs until Application->Terminated().
  virtual void RunMessageLoop() = 0;
};

std::unique_ptr<TWindowBackend> MakeSdlBackend(std::string& error);  // null: no display
std::unique_ptr<TWindowBackend> MakeHeadlessBackend();

// The shared machinery, used by the classes and the backends.
struct FormsInternal {
  static TWindowBackend* Backend();
  static TFormWindowState& Window(TForm* form) { return *form->window_; }

  // Runs a handler under the application's exception display. Returns false when
  // an exception escaped it (and was shown).
  template <class Handler>
  static bool Guarded(Handler&& handler);
  // How many handlers are running (more than one inside a nested message loop).
  static int& HandlerDepth();

  // Opens the window and delivers its first size (OnResize), then OnShow.
  static void ShowForm(TForm* form);
  // The window has this client size: updates the form and runs OnResize when the
  // size differs from the last one reported (the first report always runs it).
  static void ReportClientSize(TForm* form, int width, int height);
  // A typed character: the form's OnKeyPress sees it (first, with KeyPreview;
  // no control of ours takes keys). Returns the key as the handlers left it, 0
  // when consumed. A window that is not open receives nothing.
  static char KeyPress(TForm* form, char key);
  // A key went down: the form's OnKeyDown sees it. Returns the key as the
  // handler left it. A window that is not open receives nothing.
  static std::uint16_t KeyDown(TForm* form, std::uint16_t key, TShiftState shift);
  // The close button, or TForm::Close.
  static void CloseForm(TForm* form);
  // Ticks every timer that is due at `now` (all that run, with `all`), each
  // followed by AfterEvent. Returns the number of ticks.
  static int RunTimers(std::uint64_t now, bool all);
  // Milliseconds until the next tick is due, 0 when one is due, -1 with no timer.
  static int MillisecondsToNextTick(std::uint64_t now);
  // The loop's clock, in milliseconds.
  static std::uint64_t Now();
  // After every event: start or stop timers whose settings changed, follow the
  // forms' captions and client sizes, and repaint every window that needs it.
  static void AfterEvent();
  // Paints the form's client area into its `screen` and presents it.
  static void Paint(TForm* form);
  // The forms alive, oldest first, and the timers.
  static std::vector<TForm*>& Forms();
  static std::vector<TTimer*>& Timers();
  static void StopTimersOf(TForm* form);
  // Starts, restarts or stops the count of each timer as its settings now say.
  static void SyncTimers(std::uint64_t now);
  static void StartTimer(TTimer* timer, std::uint64_t now);
  static void StopTimer(TTimer* timer);
  static bool TimerRunning(const TTimer* timer);
  static unsigned TimerCountedInterval(const TTimer* timer);
  // Forms closed with caFree, deleted once no handler runs any more.
  static std::vector<TForm*>& FormsToFree();
};

template <class Handler>
bool FormsInternal::Guarded(Handler&& handler) {
  struct Depth {
    Depth() { ++HandlerDepth(); }
    ~Depth() { --HandlerDepth(); }
  } depth;
  try {
    handler();
    return true;
  } catch (Exception& exception) {
    Application->ShowException(&exception);
  } catch (std::exception& failure) {
    // Errors of the language's library (out of memory, say) are shown the same way.
    Exception exception(failure.what());
    Application->ShowException(&exception);
  } catch (...) {
    Exception exception("An unknown exception escaped an event handler.");
    Application->ShowException(&exception);
  }
  return false;
}
