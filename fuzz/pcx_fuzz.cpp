// Feeds LoadPcx arbitrary files. Each input is written to a file in a temporary
// folder of this process, loaded and freed; a crash, an out-of-bounds access
// (ASan), undefined behaviour (UBSan), a leaked memory block or palette, or an
// image that claims success without pixels stops the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image/image.h"
#include "platform/testing_internal.h"

namespace {

std::string folder;
std::string picture;

void RemoveFolder() {
  std::remove(picture.c_str());
  rmdir(folder.c_str());
}

// Once a process: the temporary folder and a lower allocation limit, so that the
// inputs that ask for huge images fail quickly instead of filling memory.
void SetUp() {
  const char* temp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/pcx_fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  folder = pattern;
  picture = folder + "/input.pcx";
  std::atexit(RemoveFolder);
  PlatformCaptureMessageBoxes(true);
  PlatformSetAllocationLimit(std::size_t{16} << 20);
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
  const int result = LoadPcx(&image, picture.c_str());
  if (result == 1 && (image.width <= 0 || image.pixels == nullptr)) std::abort();
  if (result == 1) {
    // Touch the whole pixel block so that a wrong size shows up here.
    unsigned sum = 0;
    for (std::int32_t i = 0; i < image.size; i += 4096) sum += image.pixels[i];
    sum += image.pixels[image.size - 1];
    (void)sum;
  }
  FreeImage(&image);
  if (PlatformLiveMemoryBlocks() != blocks || PlatformLivePalettes() != palettes) std::abort();
  PlatformClearCapturedMessageBoxes();
  return 0;
}
