// han_snapshot: a picture of the demonstration window in a given state, made
// without a display. Runs the real THanWin on the headless backend in a folder
// that holds the data files: shows the window, presses Enter a number of times,
// lets the timer tick a number of times, and writes the client area as a PNG.
//
// usage: han_snapshot [--dir FOLDER] [--enter N] [--ticks N] OUTPUT.png
//
//   --dir FOLDER  where the data files are (default: the current folder)
//   --enter N     Enter presses after start-up (each starts or stops the display)
//   --ticks N     timer ticks after them (a stopped display does not move)
//
// Message boxes are written to standard error instead of being shown. The exit
// status is 0 when the picture was written, 1 otherwise, 2 for a wrong command line.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Sample.h"
#include "platform/codepage.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "platform/png_writer_internal.h"
#include "platform/testing_internal.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: han_snapshot [--dir FOLDER] [--enter N] [--ticks N] OUTPUT.png\n");
  return 2;
}

bool ParseCount(const char* text, long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= 0 && value <= INT_MAX;
}

void PrintMessageBoxes() {
  for (const CapturedMessageBox& box : PlatformCapturedMessageBoxes())
    std::fprintf(stderr, "[%s] %s\n", Cp949ToUtf8(box.caption).c_str(),
                 Cp949ToUtf8(box.text).c_str());
  PlatformClearCapturedMessageBoxes();
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = ".";
  std::string output;
  long enters = 0;
  long ticks = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--dir" && hasValue) {
      folder = argv[++i];
    } else if (argument == "--enter" && hasValue) {
      if (!ParseCount(argv[++i], enters)) return Usage();
    } else if (argument == "--ticks" && hasValue) {
      if (!ParseCount(argv[++i], ticks)) return Usage();
    } else if (output.empty() && !argument.empty() && argument[0] != '-') {
      output = argument;
    } else {
      return Usage();
    }
  }
  if (output.empty()) return Usage();
  // The output is named from where the tool was started, the data from the folder.
  output = std::filesystem::absolute(output).string();
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "Error: can't enter %s\n", folder.c_str());
    return 1;
  }

  PlatformCaptureMessageBoxes(true);
  PlatformUseHeadless(true);
  Application->Initialize();
  try {
    Application->CreateForm(HanWin);
  } catch (Exception& exception) {
    std::fprintf(stderr, "Error: %s\n", exception.Message.c_str());
    return 1;
  }
  HeadlessShow(HanWin);
  for (long i = 0; i < enters; ++i) HeadlessKeyPress(HanWin, '\r');
  for (long i = 0; i < ticks; ++i) HeadlessTick();
  const THeadlessPicture picture = HeadlessWindowPixels(HanWin);
  HeadlessClose(HanWin);
  PrintMessageBoxes();

  std::string error;
  if (!WritePng(output, picture.width, picture.height, picture.pixels, error)) {
    std::fprintf(stderr, "Error: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %dx%d, %ld Enter, %ld ticks\n", output.c_str(), picture.width, picture.height,
              enters, ticks);
  return 0;
}
