// hanpad: a small Korean text editor in a window, typing with the 2-set
// layout and drawing with the library's fonts.
//
//   hanpad notes.txt                  edit notes.txt (UTF-8, or EUC-KR when it
//                                     is not valid UTF-8; new when missing)
//   hanpad --encoding euc-kr old.txt  read and save as EUC-KR
//
// The keys are listed in pad/pad_form.h and the README.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "hanbitmap.h"
#include "pad/pad_form.h"

namespace {

constexpr const char* USAGE =
    "usage: hanpad [--encoding utf-8|euc-kr] [--data DIR] FILE\n"
    "Edits the text file FILE in a window, typing Korean with the 2-set layout.\n"
    "Right Alt or Shift+Space switches between Korean and English, Ctrl+S saves,\n"
    "F2 switches the encoding it saves in, Ctrl+Q closes.\n"
    "\n"
    "  --encoding utf-8|euc-kr  read and save FILE so (the default: UTF-8 when\n"
    "                           FILE is valid UTF-8, else EUC-KR)\n"
    "  --data DIR               look for the font files in DIR\n"
    "  --help, --version        this text; the version\n";

}  // namespace

TPadForm* PadForm = nullptr;

int main(int argc, char** argv) {
  SetCliProgramName("hanpad");
  std::string path, dataDir;
  PadEncoding encoding = PadEncoding::Utf8;
  bool encodingGiven = false;
  CliArguments arguments = StartCliArguments(argc, argv);
  std::string name, inlineValue;
  bool hasInline = false;
  int kind = 0;
  while ((kind = NextCliArgument(&arguments, &name, &inlineValue, &hasInline)) != CLI_END) {
    if (kind == CLI_OPERAND) {
      if (!path.empty()) return ReportCliUsageError("give one FILE");
      path = name;
    } else if (name == "--help" || name == "--version") {
      if (name == "--help") std::fputs(USAGE, stdout);
      if (name == "--version") std::printf("hanpad %s\n", HANBITMAP_VERSION);
      return 0;
    } else if (name == "--encoding" || name == "--data") {
      std::string value;
      if (!TakeCliValue(&arguments, hasInline, inlineValue, &value))
        return ReportCliUsageError(name + " needs a value");
      if (name == "--data") {
        dataDir = value;
      } else if (value == "utf-8" || value == "euc-kr") {
        encoding = value == "utf-8" ? PadEncoding::Utf8 : PadEncoding::EucKr;
        encodingGiven = true;
      } else {
        return ReportCliUsageError("--encoding knows utf-8 and euc-kr, got '" + value + "'");
      }
    } else {
      return ReportCliUsageError("unknown option " + name);
    }
  }
  if (path.empty()) return ReportCliUsageError("no file: give FILE");
  // Without a display the window would open in memory and close at once; only a
  // script of keys (HAN_HEADLESS_SCRIPT, as for screenshots) has a use for it.
  if (!PlatformDisplayAvailable() && std::getenv("HAN_HEADLESS_SCRIPT") == nullptr)
    return ReportCliFailure("no display to open the window on (DISPLAY or WAYLAND_DISPLAY)");

  CaptureCliMessages();
  if (!dataDir.empty()) SetHanDataDir(dataDir.c_str());
  if (!OpenHan("Han.Fnt", "Eng.Fnt", "", 0))
    return ReportCliFailure("cannot open the fonts: " + CliFailureReason());
  try {
    Application->Initialize();
    Application->CreateForm(PadForm);
    std::string error;
    if (!PadForm->Document.Open(path, encodingGiven ? &encoding : nullptr, error))
      return ReportCliFailure(error);
    PadForm->Caption = "hanpad - " + path;
    Application->Run();
  } catch (Exception& exception) {
    Application->ShowException(&exception);
  } catch (std::exception& failure) {
    Exception exception(failure.what());
    Application->ShowException(&exception);
  }
  return 0;
}
