// Writes the PCX fuzzer's seeds with our own encoder: one small file of every
// layout the reader decodes, and a few odd ones (no palette section, runs across
// scan lines, a file cut short, an unknown layout).
//   make_pcx_seeds <folder>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pcx/pcx_encoder.h"

namespace {

// A small picture with flat areas and noise, so that runs and literals both occur.
std::vector<std::uint8_t> Pattern(int width, int height, int levels) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  unsigned noise = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int value = x < width / 2 ? y * levels / height : (noise >> 16) % levels;
      pixels[static_cast<std::size_t>(width) * y + x] = static_cast<std::uint8_t>(value);
    }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pcx_seeds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  auto save = [&](const char* name, const std::string& bytes) {
    ok = SavePcxFile(folder + "/" + name, bytes) && ok;
  };

  std::uint8_t palette[256][3];
  for (int i = 0; i < 256; ++i) {
    palette[i][0] = static_cast<std::uint8_t>(i);
    palette[i][1] = static_cast<std::uint8_t>(255 - i);
    palette[i][2] = static_cast<std::uint8_t>(i * 7);
  }
  const std::vector<std::uint8_t> indexes = Pattern(13, 6, 256);
  save("8bit_palette.pcx", MakePcx8(13, 6, indexes.data(), palette));
  save("8bit_no_palette.pcx", MakePcx8(13, 6, indexes.data(), nullptr, 15) + std::string(800, 'x'));

  std::vector<std::uint8_t> rgb(11 * 5 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 37 / 5);
  save("24bit.pcx", MakePcx24(11, 5, rgb.data()));

  const std::vector<std::uint8_t> bits = Pattern(21, 7, 2);
  save("1bit.pcx", MakePcx1(21, 7, bits.data()));
  const std::vector<std::uint8_t> nibbles = Pattern(19, 6, 16);
  save("4plane.pcx", MakePcx4Planes(19, 6, nibbles.data(), palette));

  // Runs that cross scan lines, and a file that ends inside a run.
  PcxHeader header = MakePcxHeader(6, 4, 8, 1);
  save("runs_across_lines.pcx",
       EncodePcxHeader(header) + "\xFF\x05\xC1\xC0\x01\x02" + EncodePcxPalette(palette));
  save("cut_short.pcx", EncodePcxHeader(header) + "\x01\x02\xC7");

  PcxHeader odd = MakePcxHeader(8, 2, 4, 1);
  save("unknown_layout.pcx", EncodePcxHeader(odd) + std::string(8, '\x11'));
  return ok ? 0 : 1;
}
