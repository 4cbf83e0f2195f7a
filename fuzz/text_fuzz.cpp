// Feeds the text functions arbitrary texts with arbitrary settings, on image
// controls of any width and height from 0 to 4096 pixels (of at most 2^19 pixels
// in all): KsToJohab, JohabToKs, Utf8ToJohab,
// JohabToUtf8, TrimSpaces, DrawHanStringXY and DrawHanString (at pixels and at text
// cells), DrawHanParagraph, and PutHanCharXY into pictures of every depth at any
// position. A crash, an access outside a buffer,
// undefined behaviour or a leaked block stops the run.
//
// Input: 8 bytes of settings (width, height, convert mode, draw mode, ink and
// background colours, position), then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hangul/hangul_internal.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

namespace {

// Fonts and a table with recognisable bits, loaded once: the texts are under test.
void OpenOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz::WritePatternFile("Han.Fnt", HAN_FONT_FILE_SIZE, 37, 1);
  fuzz::WritePatternFile("Eng.Fnt", ENG_FONT_FILE_SIZE, 11, 3);
  fuzz::WritePatternFile("Code.Dat", CODE_TABLE_SIZE, 13, 7);
  if (OpenHan("Han.Fnt", "Eng.Fnt", "", 0) != 1) std::abort();
}

int Extent(std::uint8_t byte) {
  // Small sizes often (they are where the edge cases are), up to 4096 sometimes.
  return byte < 240 ? byte : (byte - 239) * 256;
}

// A control of 4096 x 4096 pixels takes 64 MB, filled afresh for every input:
// almost all of the fuzzer's time went there, and nothing in the text code
// depends on both sides being large at once. The longer side keeps its size, so
// every width and every height up to 4096 is still tried, and the shorter one
// is cut to keep the control within kMaxControlPixels (4096 x 128, 724 x 724).
constexpr long kMaxControlPixels = 1L << 19;

void SizeControl(TImage* control, std::uint8_t widthByte, std::uint8_t heightByte) {
  long width = Extent(widthByte);
  long height = Extent(heightByte);
  if (width * height > kMaxControlPixels) {
    if (width >= height)
      height = kMaxControlPixels / width;
    else
      width = kMaxControlPixels / height;
  }
  control->Width = static_cast<int>(width);
  control->Height = static_cast<int>(height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SetUpOnce("text_fuzz");
  OpenOnce();
  if (size < 8) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  const char* string = text.c_str();  // ends at the first zero byte, as the library reads it

  const std::size_t blocksBefore = PlatformLiveMemoryBlocks();
  SetHanConvert(data[2] % 3);
  SetHanDrawMode(data[3] % 2);
  SetHanColor(data[4]);
  SetHanBkColor(data[5]);

  KsToJohab(string);
  JohabToKs(string);
  Utf8ToJohab(string);
  JohabToUtf8(string);
  TrimSpaces(string);

  TImage* control = new TImage(nullptr);
  SizeControl(control, data[0], data[1]);
  const int x = static_cast<std::int8_t>(data[6]) * 8;
  const int y = static_cast<std::int8_t>(data[7]) * 4;
  DrawHanStringXY(control, x, y, string);
  DrawHanString(control, static_cast<std::int8_t>(data[6]), static_cast<std::int8_t>(data[7]),
                string);
  DrawHanParagraph(control, string);
  delete control;

  static const int kDepths[] = {1, 8, 24};
  DibImage picture{};
  if (CreateImage(&picture, 1 + data[0] % 40, 1 + data[1] % 40, kDepths[data[2] % 3]) == 1) {
    for (std::size_t i = 0; i + 1 < text.size() && i < 64; i += 2) {
      const char cell[3] = {text[i], text[i + 1], 0};
      PutHanCharXY(&picture, x / 8 + static_cast<int>(i), y / 4 - 8, cell);
    }
    FreeImage(&picture);
  }

  if (PlatformLiveMemoryBlocks() != blocksBefore) std::abort();
  fuzz::DropMessages();
  return 0;
}
