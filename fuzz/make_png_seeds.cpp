// Writes the PNG fuzzer's seeds: one small file of each kind LoadPng reads
// (palette of 1, 4 and 8 bits, with and without transparency, grey, grey with
// alpha, RGB, RGBA, 16 bits a sample), written by libpng from our own pixels.
//   make_png_seeds <folder>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Seed {
  const char* name;
  png_uint_32 format;
  int colours;  // colour-map entries, 0 for none
};

bool Write(const std::string& path, const Seed& seed) {
  constexpr int width = 13;
  constexpr int height = 7;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = width;
  png.height = height;
  png.format = seed.format;
  png.colormap_entries = static_cast<png_uint_32>(seed.colours);
  const bool mapped = (seed.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  const std::size_t sample = (seed.format & PNG_FORMAT_FLAG_LINEAR) != 0 ? 2 : 1;
  const std::size_t channels = mapped ? 1 : PNG_IMAGE_SAMPLE_CHANNELS(seed.format);
  std::vector<std::uint8_t> pixels(width * height * channels * sample);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(mapped ? (i * 7 + i / width) % seed.colours : i * 29);
  std::vector<std::uint8_t> colourmap(256 * 4);
  for (std::size_t i = 0; i < colourmap.size(); ++i)
    colourmap[i] = static_cast<std::uint8_t>(i * 53 + 1);
  return png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0,
                                 mapped ? colourmap.data() : nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_png_seeds <folder>\n");
    return 2;
  }
  const Seed seeds[] = {
      {"palette1.png", PNG_FORMAT_RGB_COLORMAP, 2},
      {"palette4.png", PNG_FORMAT_RGB_COLORMAP, 16},
      {"palette8.png", PNG_FORMAT_RGB_COLORMAP, 256},
      {"palette_alpha.png", PNG_FORMAT_RGBA_COLORMAP, 40},
      {"grey.png", PNG_FORMAT_GRAY, 0},
      {"grey_alpha.png", PNG_FORMAT_GA, 0},
      {"rgb.png", PNG_FORMAT_RGB, 0},
      {"rgba.png", PNG_FORMAT_RGBA, 0},
      {"rgb16.png", PNG_FORMAT_LINEAR_RGB, 0},
  };
  for (const Seed& seed : seeds) {
    if (!Write(std::string(argv[1]) + "/" + seed.name, seed)) {
      std::fprintf(stderr, "make_png_seeds: %s could not be written\n", seed.name);
      return 1;
    }
  }
  return 0;
}
