// Draws the demo's background picture "Test.Pcx": a 640 x 480 evening landscape
// in 256 colours of its own, written as a version-5 8-bit PCX file with its
// palette section. The sky's bands and the lake's ripples are horizontal, so that
// the demo's scaling and its rolling of the picture one text row at a time show.
//   make_test_pcx <Test.Pcx> [preview.ppm]
// The optional PPM preview shows the picture as written, through its palette.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pcx/landscape.h"
#include "tools/pcx/pcx_encoder.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

bool SavePreview(const char* path, const std::vector<std::uint8_t>& indexes,
                 const std::uint8_t (*palette)[3]) {
  std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  for (std::uint8_t index : indexes) ppm.append(reinterpret_cast<const char*>(palette[index]), 3);
  return SavePcxFile(path, ppm);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_test_pcx <Test.Pcx> [preview.ppm]\n");
    return 2;
  }
  const std::vector<std::uint8_t> rgb = RenderLandscape(kWidth, kHeight, 0.3f);
  std::uint8_t palette[256][3];
  MakeLandscapePalette(rgb, palette);
  const std::vector<std::uint8_t> indexes = MapToPalette(rgb, palette);
  if (!SavePcxFile(argv[1], MakePcx8(kWidth, kHeight, indexes.data(), palette))) {
    std::fprintf(stderr, "make_test_pcx: cannot write %s\n", argv[1]);
    return 1;
  }
  if (argc == 3 && !SavePreview(argv[2], indexes, palette)) {
    std::fprintf(stderr, "make_test_pcx: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
