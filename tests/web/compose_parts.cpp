// The parts the library's ComposeGlyph ORs for each syllable given, as JSON lines for
// the playground test to hold the inspector against: the set of each jamo and its
// glyph as read from the loaded slot (16 rows of 2 bytes), and the composed glyph.
// Fails when the OR of the parts is not what ComposeGlyph draws, so the parts shown
// are the ones the composition really uses.
//
// usage: compose_parts --dir RUN SYLLABLE...
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "hangul/hangul.h"
#include "hangul/hangul_internal.h"
#include "hangul/jamo_tables.h"
#include "image/image.h"

namespace {

// 16 rows of 2 bytes from a 64-byte one-bit block (rows of 4 bytes).
void TakeGlyph(const std::uint8_t* block, std::uint8_t glyph[32]) {
  for (int row = 0; row < 16; ++row) {
    glyph[2 * row] = block[row * 4];
    glyph[2 * row + 1] = block[row * 4 + 1];
  }
}

std::string GlyphJson(const std::uint8_t glyph[32]) {
  std::string text = "[";
  for (int i = 0; i < 32; ++i) text += (i ? "," : "") + std::to_string(glyph[i]);
  return text + "]";
}

std::string PartJson(int set, const std::uint8_t glyph[32]) {
  return "{\"set\": " + std::to_string(set) + ", \"glyph\": " + GlyphJson(glyph) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[1], "--dir") != 0) {
    std::fprintf(stderr, "usage: compose_parts --dir RUN SYLLABLE...\n");
    return 2;
  }
  if (chdir(argv[2]) != 0 || !OpenHan("Han.Fnt", "Eng.Fnt", "", 0)) {
    std::fprintf(stderr, "compose_parts: cannot open the fonts in %s\n", argv[2]);
    return 1;
  }
  DibImage canvas{};
  if (!CreateImage(&canvas, 32, 16, 1)) return 1;
  int status = 0;
  for (int k = 3; k < argc; ++k) {
    const std::string johab = Utf8ToJohab(argv[k]);
    if (johab.size() != 2) {
      std::fprintf(stderr, "compose_parts: %s is not one syllable\n", argv[k]);
      return 2;
    }
    const auto lead = static_cast<std::uint8_t>(johab[0]);
    const auto trail = static_cast<std::uint8_t>(johab[1]);
    const int code = lead << 8 | trail;
    const int c = InitialIndexTable[(lead >> 2) & 31];
    const int v = VowelIndexTable[(code >> 5) & 31];
    const int f = FinalIndexTable[trail & 31];
    const int sets[3] = {JamoSetTable[(f ? JAMO_ROW_B : JAMO_ROW_A) + v],
                         JamoSetTable[(f ? JAMO_ROW_D : JAMO_ROW_C) + c],
                         JamoSetTable[JAMO_ROW_E + v]};
    const int numbers[3] = {c, v, f};
    const std::uint8_t* slot = FontBank[CurrentFontSlot].bytes;
    std::uint8_t parts[3][32] = {};
    std::uint8_t joined[32] = {};
    for (int group = 0; group < 3; ++group) {
      if (!numbers[group]) continue;
      const JamoRegion& region = JamoRegions[group];
      TakeGlyph(slot + region.bitOffset + sets[group] * region.bitSetStride +
                    (numbers[group] - 1) * BIT_GLYPH_SIZE,
                parts[group]);
      for (int i = 0; i < 32; ++i) joined[i] |= parts[group][i];
    }
    std::uint8_t composed[32];
    ComposeGlyph(&canvas, johab.c_str());
    TakeGlyph(canvas.pixels, composed);
    if (std::memcmp(joined, composed, 32) != 0) {
      std::fprintf(stderr, "compose_parts: the parts of %s do not OR to its glyph\n", argv[k]);
      status = 1;
    }
    std::printf(
        "{\"syllable\": \"%s\", \"initial\": %s, \"vowel\": %s, \"final\": %s, "
        "\"composed\": %s}\n",
        argv[k], PartJson(sets[0], parts[0]).c_str(), PartJson(sets[1], parts[1]).c_str(),
        f ? PartJson(sets[2], parts[2]).c_str() : "null", GlyphJson(composed).c_str());
  }
  FreeImage(&canvas);
  CloseHan();
  return status;
}
