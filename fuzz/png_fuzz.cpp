// Feeds LoadPng arbitrary files. Each input is written to a file in a temporary
// folder of this process and loaded; a picture that loads is saved again and
// loaded back, which must give the same pixels. A crash, an out-of-bounds access
// (ASan), undefined behaviour (UBSan), a leaked memory block or palette, or an
// image that claims success without pixels stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "image/image.h"
#include "platform/testing_internal.h"

namespace {

bool SamePixels(const DibImage& a, const DibImage& b) {
  if (a.width != b.width || a.height != b.height || a.bpp != b.bpp) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(a.width) * (a.bpp / 8);
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.pixels + static_cast<std::size_t>(a.stride) * y,
                    b.pixels + static_cast<std::size_t>(b.stride) * y, rowBytes) != 0)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::SetUpOnce("png_fuzz"),
                             // Huge pictures fail quickly instead of filling memory.
                             PlatformSetAllocationLimit(std::size_t{16} << 20), true);
  (void)ready;
  fuzz::WriteFile("input.bin", data, size);

  const std::size_t blocks = PlatformLiveMemoryBlocks();
  const std::size_t palettes = PlatformLivePalettes();
  DibImage image{};
  const int result = LoadPng(&image, "input.bin");
  if (result == 1 && (image.width <= 0 || image.pixels == nullptr)) std::abort();
  if (result == 1 && image.size <= (1 << 20)) {
    // What was read is written and read back unchanged.
    if (SaveImagePng(&image, "output.png") != 1) std::abort();
    DibImage again{};
    if (LoadPng(&again, "output.png") != 1 || !SamePixels(image, again)) std::abort();
    FreeImage(&again);
  }
  FreeImage(&image);
  if (PlatformLiveMemoryBlocks() != blocks || PlatformLivePalettes() != palettes) std::abort();
  fuzz::DropMessages();
  return 0;
}
