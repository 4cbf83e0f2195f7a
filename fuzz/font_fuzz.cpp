// Feeds OpenHan font files of any bytes and any length, into every slot (and the
// out-of-range ones), then composes characters from each loaded slot into targets
// of every depth and several sizes. A crash, an access outside FontBank or a pixel
// block, undefined behaviour or a leaked block stops the run.
//
// Input: byte 0 chooses the slot, byte 1 where the input splits into "Han.Fnt"
// and "Eng.Fnt"; the rest is the two files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "hangul/hangul_internal.h"

namespace {

// Characters that reach every path of composition: syllables with and without a
// final, fill codes, single-byte codes inside and outside the font, odd pairs.
const unsigned char kCharacters[][2] = {
    {0x88, 0x61}, {0x88, 0x62}, {0xD0, 0x65}, {0xB6, 0xA5}, {0x84, 0x41},
    {0xFF, 0xFF}, {0x80, 0x00}, {'A', 0},     {0, 0},       {31, 0},
    {127, 0},     {255, 0},     {0x01, 0xFF}, {0x7F, 0x7F},
};

const int kTargets[][3] = {
    // width, height, bits per pixel
    {32, 16, 1}, {16, 16, 1}, {8, 16, 1},   {16, 16, 8}, {8, 16, 8},  {16, 16, 24},
    {8, 16, 24}, {7, 3, 8},   {40, 20, 24}, {1, 1, 1},   {33, 17, 1}, {3, 30, 8},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SetUpOnce("font_fuzz");
  if (size < 2) return 0;
  const std::uint16_t slot = data[0] % 12;  // 10 and 11 are refused
  const std::size_t body = size - 2;
  const std::size_t split = body * data[1] / 255;
  fuzz::WriteFile("Han.Fnt", data + 2, split);
  fuzz::WriteFile("Eng.Fnt", data + 2 + split, body - split);
  static const bool codeWritten = [] {
    static std::uint8_t table[CODE_TABLE_SIZE];
    table[65536] = 0x84;  // marks the table as loaded once read
    fuzz::WriteFile("Code.Dat", table, sizeof table);
    return true;
  }();
  (void)codeWritten;

  const std::size_t blocksBefore = PlatformLiveMemoryBlocks();
  OpenHan("Han.Fnt", "Eng.Fnt", "", slot);
  SelectHanFont(slot);
  for (const auto& target : kTargets) {
    DibImage image{};
    if (CreateImage(&image, target[0], target[1], target[2]) == 0) std::abort();
    for (const auto& character : kCharacters)
      ComposeGlyph(&image, reinterpret_cast<const char*>(character));
    FreeImage(&image);
  }
  CloseHan();
  if (PlatformLiveMemoryBlocks() != blocksBefore) std::abort();
  fuzz::DropMessages();
  return 0;
}
