// Feeds OpenHan a "Code.Dat" of any bytes and any length, then converts texts
// through it both ways and draws them with conversion on, so that whatever the
// table holds (zero bytes, lone lead bytes, codes that compose as nothing) is
// written, copied back over the character cells and composed. A crash, an access
// outside a buffer, undefined behaviour or a leaked block stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hangul/hangul_internal.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

namespace {

// Fonts with ink in every glyph, written once: the table is what is under test.
void WriteFontsOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz::WritePatternFile("Han.Fnt", HAN_FONT_FILE_SIZE, 37, 0);
  fuzz::WritePatternFile("Eng.Fnt", ENG_FONT_FILE_SIZE, 11, 0);
}

const char* const kTexts[] = {
    "",
    "ASCII only",
    ("A\xB0\xA1"
     "B"),
    "\xC7\xD1\xB1\xDB \xC5\xD7\xBD\xBA\xC6\xAE",
    "\xFF\xFF\x80\x00",
    "lead at the end \xB0",
    "\x80",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SetUpOnce("code_fuzz");
  WriteFontsOnce();
  fuzz::WriteFile("Code.Dat", data, size);
  // Every input is a first load: forget the table the previous input left.
  std::memset(CodeTable, 0, sizeof CodeTable);

  const std::size_t blocksBefore = PlatformLiveMemoryBlocks();
  OpenHan("Han.Fnt", "Eng.Fnt", "", 0);
  SetHanConvert(1);
  SetHanDrawMode(size % 2);

  // The input itself is a text too: the table's own bytes, as lead and trail bytes.
  const std::string own(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 600));
  TImage* control = new TImage(nullptr);
  control->Width = 96;
  control->Height = 48;
  for (const char* text : kTexts) {
    KsToJohab(text);
    JohabToKs(text);
    DrawHanString(control, 0, 0, text);
    DrawHanParagraph(control, text);
  }
  KsToJohab(own.c_str());
  JohabToKs(own.c_str());
  DrawHanString(control, 1, 1, own.c_str());
  char cell[3] = {own.size() > 0 ? own[0] : '\xB0', own.size() > 1 ? own[1] : '\xA1', 0};
  DrawHanChar(control, 2, 1, cell);
  delete control;

  CloseHan();
  SetHanConvert(0);
  if (PlatformLiveMemoryBlocks() != blocksBefore) std::abort();
  fuzz::DropMessages();
  return 0;
}
