// make_family_fnt: derives an 8x4x4 Hangul font from a bitmap font that draws some
// or all of the precomposed syllables (a BDF or PCF font, or a .hex file), as
// make_han_fnt does from Unifont; the syllables without a drawing carry no weight.
// Prints how close it came and what of the glyphs fell outside the 16x16 cell.
//
// usage: make_family_fnt FONT Out.Fnt
#include <cstdio>

#include "tools/jamo_solver.h"
#include "tools/legibility.h"
#include "tools/output_file.h"
#include "tools/syllable_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_family_fnt FONT Out.Fnt\n");
    return 2;
  }
  SyllableDrawings drawings;
  SourceReport source;
  if (!ReadSyllableDrawings(argv[1], drawings, source)) return 1;
  const std::vector<std::uint8_t> bits = DeriveJamoGlyphs(drawings);
  if (!WriteOutputFile(argv[2], JamoFontBytes(bits))) return 1;
  const Fidelity f = MeasureFidelity(drawings, bits);
  std::printf(
      "%s: %ld of %ld drawn syllables composed exactly (%.1f%%), %ld of %ld pixels wrong; "
      "%ld glyphs unused by them, shaped from the nearest set\n",
      argv[2], f.exact, f.drawn, 100.0 * f.exact / f.drawn, f.wrongPixels, f.drawn * kCellPixels,
      f.unusedGlyphs);
  std::printf(
      "%s: baseline above cell row %d; %ld glyphs cut, %ld ink pixels "
      "(top %ld, bottom %ld, left %ld, right %ld)\n",
      argv[2], source.baselineRow, source.cutGlyphs, source.cutPixels, source.cutTop,
      source.cutBottom, source.cutLeft, source.cutRight);
  const Legibility l = MeasureLegibility(JamoFontBytes(bits), drawings);
  std::printf(
      "%s: of %ld syllables without a drawing, %ld have a solid %dx%d blob (drawings: "
      "%ld of %ld) and %ld more ink than any drawing (%d pixels)\n",
      argv[2], l.undrawn, l.undrawnBlobbed, l.blobSize, l.blobSize, l.drawnBlobbed, f.drawn,
      l.undrawnHeavier, l.heaviestDrawn);
  return 0;
}
