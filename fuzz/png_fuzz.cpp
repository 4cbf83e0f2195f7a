// Feeds LoadPng arbitrary files. Each input is written to a file in a temporary
// folder of this process and loaded; a picture that loads is saved again and
// loaded back, which must give the same pixels. A crash, an out-of-bounds access
// (ASan), undefined behaviour (UBSan), a leaked memory block or palette, or an
// image that claims success without pixels stops the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/image.h"
#include "platform/testing.h"

namespace {

std::string folder;
std::string picture;
std::string saved;

void RemoveFolder() {
  std::remove(picture.c_str());
  std::remove(saved.c_str());
  rmdir(folder.c_str());
}

// Once a process: the temporary folder and a lower allocation limit, so that the
// inputs that ask for huge images fail quickly instead of filling memory.
void SetUp() {
  const char* temp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/png_fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  folder = pattern;
  picture = folder + "/input.png";
  saved = folder + "/saved.png";
  std::atexit(RemoveFolder);
  PlatformCaptureMessageBoxes(true);
  PlatformSetAllocationLimit(std::size_t{16} << 20);
}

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
  static const bool ready = (SetUp(), true);
  (void)ready;

  std::FILE* file = std::fopen(picture.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  const std::size_t blocks = PlatformLiveMemoryBlocks();
  const std::size_t palettes = PlatformLivePalettes();
  DibImage image{};
  const int result = LoadPng(&image, picture.c_str());
  if (result == 1 && (image.width <= 0 || image.pixels == nullptr)) std::abort();
  if (result == 1 && static_cast<std::size_t>(image.size) <= std::size_t{1} << 20) {
    // What was read is written and read back unchanged.
    if (SaveImagePng(&image, saved.c_str()) != 1) std::abort();
    DibImage again{};
    if (LoadPng(&again, saved.c_str()) != 1 || !SamePixels(image, again)) std::abort();
    FreeImage(&again);
  }
  FreeImage(&image);
  if (PlatformLiveMemoryBlocks() != blocks || PlatformLivePalettes() != palettes) std::abort();
  PlatformClearCapturedMessageBoxes();
  return 0;
}
