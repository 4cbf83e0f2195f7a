// make_glyph_pack: writes one of the two glyph packs that the build installs, from
// GNU Unifont's .hex. The Hangul syllables are left out of both: the library composes
// them from the current face.
//
// usage: make_glyph_pack unifont.hex OUT ksx1001|plane0
//   ksx1001  every character of KS X 1001 but the syllables: its symbols, Hanja and
//            the 94 compatibility jamo
//   plane0   every character of Plane 0 that the .hex draws
#include <cstdio>
#include <cstring>

#include "tools/glyph_pack.h"
#include "tools/output_file.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[3], "ksx1001") != 0 && std::strcmp(argv[3], "plane0") != 0)) {
    std::fprintf(stderr, "usage: make_glyph_pack unifont.hex OUT ksx1001|plane0\n");
    return 2;
  }
  std::vector<std::uint32_t> wanted;
  if (std::strcmp(argv[3], "ksx1001") == 0) {
    wanted = KsX1001CodePoints(1, 94);
    if (wanted.size() < 8000) {
      std::fprintf(stderr, "Error: the system's iconv knows only %zu KS X 1001 characters\n",
                   wanted.size());
      return 1;
    }
  } else {
    for (std::uint32_t c = 0; c < 0x10000; ++c) wanted.push_back(c);
  }
  std::vector<std::uint32_t> chosen;
  for (const std::uint32_t c : wanted)
    if (c < 0xAC00 || c > 0xD7A3) chosen.push_back(c);
  std::vector<PackGlyph> glyphs;
  if (!ReadPackGlyphs(argv[1], chosen, &glyphs, nullptr)) return 1;
  if (glyphs.empty()) {
    std::fprintf(stderr, "Error: %s draws none of the characters\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> pack = BuildGlyphPack(glyphs);
  return WriteOutputFile(argv[2], pack) ? 0 : 1;
}
