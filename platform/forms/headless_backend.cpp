// The headless backend: windows that exist only as pixels in memory, driven by
// calls (headless.h) or, under Application->Run, by a script.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/forms/forms_internal.h"
#include "platform/forms/headless.h"
#include "platform/png_writer_internal.h"

namespace {

// Opening always succeeds and most window operations do nothing, since showing, painting and
// closing are done by FormsInternal and the pixels live in the form's window state. The one call
// with work to do is ResizeWindow.
class HeadlessBackend : public TWindowBackend {
 public:
  bool Headless() const override { return true; }
  bool OpenWindow(TForm*) override { return true; }
  void CloseWindow(TForm*) override {}
  void MinimizeWindow(TForm*) override {}
  void ShowCaption(TForm*) override {}
  // A window in memory takes any size at once.
  void ResizeWindow(TForm* form, int width, int height) override {
    // Reported before this call returns, so OnResize may run inside it; there is no later size
    // event to wait for.
    FormsInternal::ReportClientSize(form, width, height);
  }
  void Present(TForm*) override {}  // the picture stays in the form's screen

  // Does not wait for events: it plays the script once, or nothing when the variable is unset, and
  // then closes the main form if it is still showing.
  void RunMessageLoop() override {
    TForm* form = Application->MainForm;
    if (form == nullptr) return;
    const char* script = std::getenv("HAN_HEADLESS_SCRIPT");
    if (script == nullptr) {
      std::fprintf(stderr,
                   "No display: the window was shown without one and closed again "
                   "(HAN_HEADLESS_SCRIPT can drive it).\n");
    } else {
      std::string error;
      // A failed command ends the script and is printed, but the form is still closed below.
      if (!HeadlessRunScript(form, script, error))
        std::fprintf(stderr, "HAN_HEADLESS_SCRIPT: %s\n", error.c_str());
    }
    // The input has ended: the user closes the window.
    if (!Application->Terminated() && form->Showing()) FormsInternal::CloseForm(form);
  }
};

// Takes the next word as a decimal number within low..high. `value` may be overwritten even when
// the result is false, so use it only after true.
bool ReadCount(std::istringstream& words, long low, long high, long& value) {
  std::string word;
  if (!(words >> word)) return false;
  // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  // The whole word must be digits: "12x" stops at the x and fails, as does a word with no number
  // at all.
  return errno == 0 && end != word.c_str() && *end == '\0' && value >= low && value <= high;
}

}  // namespace

std::unique_ptr<TWindowBackend> MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

void HeadlessShow(TForm* form) { FormsInternal::ShowForm(form); }

char HeadlessKeyPress(TForm* form, char key) { return FormsInternal::KeyPress(form, key); }

// Each bit is tested on its own, so 5 (HEADLESS_SHIFT | HEADLESS_CTRL) gives ssShift and ssCtrl.
std::uint16_t HeadlessKeyDown(TForm* form, std::uint16_t key, int shift) {
  TShiftState state;
  if (shift & HEADLESS_SHIFT) state << ssShift;
  if (shift & HEADLESS_ALT) state << ssAlt;
  if (shift & HEADLESS_CTRL) state << ssCtrl;
  return FormsInternal::KeyDown(form, key, state);
}

// Passing true makes every running timer tick whether or not it is due, so scripts need no real
// waiting.
int HeadlessTick() { return FormsInternal::RunTimers(FormsInternal::Now(), true); }

void HeadlessResize(TForm* form, int width, int height) {
  if (!form->Showing()) return;
  FormsInternal::ReportClientSize(form, width, height);
}

void HeadlessClose(TForm* form) { FormsInternal::CloseForm(form); }

THeadlessPicture HeadlessWindowPixels(TForm* form) {
  THeadlessPicture picture;
  const TFormWindowState& window = FormsInternal::Window(form);
  if (!window.open) return picture;
  picture.width = window.screenWidth;
  picture.height = window.screenHeight;
  // A copy, so a later repaint does not change a picture already taken.
  picture.pixels = window.screen;
  return picture;
}

// Commands run in order and the first failure stops the script; the effects of earlier commands
// remain.
bool HeadlessRunScript(TForm* form, const std::string& script, std::string& error) {
  std::string commands = script;
  // Semicolons are replaced before any command is parsed, so neither typed text nor a file name
  // can contain one.
  for (char& c : commands)
    if (c == ';') c = '\n';
  std::istringstream lines(commands);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) continue;  // an empty command
    // Sets `error` and returns false, so callers can write `return fail(...)`. The line is quoted
    // without its outer blanks: "  key 300 " is reported as "key 300". A command word was already
    // read, so both searches find something.
    const auto fail = [&](const std::string& what) {
      const std::size_t first = line.find_first_not_of(" \t\r");
      const std::size_t last = line.find_last_not_of(" \t\r");
      error = "\"" + line.substr(first, last - first + 1) + "\": " + what;
      return false;
    };
    // Checked before each command, because any handler may have closed the form. A script may end
    // with close, but a further command after it fails.
    if (Application->Terminated() || !form->Showing()) return fail("the window is closed");
    long a = 0, b = 0;
    if (command == "key") {
      if (!ReadCount(words, 0, 255, a)) return fail("a character code 0..255 is expected");
      // Codes 128..255 keep their byte value through the cast, so a two-byte CP949 character can
      // be sent as two key commands.
      HeadlessKeyPress(form, static_cast<char>(a));
    } else if (command == "text") {
      std::string text;
      std::getline(words >> std::ws, text);
      for (const char c : text) HeadlessKeyPress(form, c);
    } else if (command == "tick") {
      if (!ReadCount(words, 0, INT_MAX, a)) return fail("a number of ticks is expected");
      // A tick's handler may terminate the application, which ends the remaining passes without an
      // error.
      for (long i = 0; i < a && !Application->Terminated(); ++i) HeadlessTick();
    } else if (command == "resize") {
      if (!ReadCount(words, 0, 16384, a) || !ReadCount(words, 0, 16384, b))
        return fail("a width and a height of 0..16384 are expected");
      HeadlessResize(form, static_cast<int>(a), static_cast<int>(b));
    } else if (command == "png") {
      std::string path;
      std::getline(words >> std::ws, path);
      if (path.empty()) return fail("a file name is expected");
      const THeadlessPicture picture = HeadlessWindowPixels(form);
      std::string writeError;
      if (!WritePng(path, picture.width, picture.height, picture.pixels, writeError))
        return fail(writeError);
      // The error_code overload keeps a failed path lookup from throwing after the picture has
      // been written.
      std::error_code ignored;
      std::printf("screenshot: %s\n", std::filesystem::absolute(path, ignored).c_str());
      // Flushed so that a program reading a pipe sees the path at once.
      std::fflush(stdout);
    } else if (command == "close") {
      HeadlessClose(form);
    } else {
      return fail("unknown command");
    }
  }
  return true;
}
