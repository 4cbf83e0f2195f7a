// make_han_fnt: derives the jamo glyphs of a Hangul font in the 8x4x4 layout
// ("Han.Fnt") from the 11,172 precomposed syllables of GNU Unifont, so that
// composing a syllable from its jamo reproduces Unifont's drawing of it as closely
// as the layout allows (tools/jamo_solver.h says how). Prints how close it came.
//
// usage: make_han_fnt unifont.hex Han.Fnt
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/jamo_solver.h"
#include "tools/jamo_split.h"
#include "tools/output_file.h"
#include "tools/unifont_hex.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_han_fnt unifont.hex Han.Fnt\n");
    return 2;
  }
  std::vector<HexGlyph> hex;
  if (!ReadUnifontHex(argv[1], kFirstSyllable, kFirstSyllable + kSyllables - 1, hex)) return 1;
  SyllableDrawings drawings = MakeSyllableDrawings();
  for (int n = 0; n < kSyllables; ++n) {
    if (hex[n].size() != kJamoGlyphBytes) {
      std::fprintf(stderr, "Error: %s has no 16x16 glyph for U+%04X\n", argv[1],
                   kFirstSyllable + n);
      return 1;
    }
    drawings.drawn[n] = 1;
    for (int p = 0; p < kCellPixels; ++p)
      drawings.ink[static_cast<std::size_t>(p) * kSyllables + n] =
          (hex[n][p / 8] >> (7 - p % 8)) & 1;
  }
  // Each glyph is fitted to its own jamo's pixels of the drawings, so that it draws
  // that jamo and nothing of its neighbours.
  const JamoSplit split = SplitSyllables(drawings);
  const std::vector<std::uint8_t> bits = FitJamoGlyphs(drawings, split);
  if (!WriteOutputFile(argv[2], JamoFontBytes(bits))) return 1;
  const Fidelity f = MeasureFidelity(drawings, bits);
  std::printf(
      "%s: %ld of %d syllables composed exactly as in Unifont (%.1f%%), %ld of %ld pixels wrong\n",
      argv[2], f.exact, kSyllables, 100.0 * f.exact / kSyllables, f.wrongPixels,
      static_cast<long>(kSyllables) * kCellPixels);
  std::printf("%s: %ld of %d glyphs with ink outside their jamo\n", argv[2],
              GlyphsWithForeignInk(split, bits), kJamoGlyphs);
  return 0;
}
