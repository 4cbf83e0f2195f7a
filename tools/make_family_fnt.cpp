// make_family_fnt: derives an 8x4x4 Hangul font from a bitmap font that draws some
// or all of the precomposed syllables (a BDF or PCF font, or a .hex file), as
// make_han_fnt does from Unifont; the syllables without a drawing carry no weight, and
// for a font that draws only some, or draws them in 12 rows, the fit is mended
// (tools/sparse_faces.h, FitFace, which hanfont make runs too).
// Prints how close it came and what of the glyphs fell outside the 16x16 cell.
//
// With --rows 12 the font is the 12-pixel face's: its syllables placed in a cell 12
// rows high (tools/face_cell.h), each glyph 12 rows of two bytes (8,256 bytes).
//
// usage: make_family_fnt FONT Out.Fnt [--rows 12]
#include <cstdio>
#include <cstring>

#include "tools/face_cell.h"
#include "tools/jamo_solver.h"
#include "tools/legibility.h"
#include "tools/output_file.h"
#include "tools/sparse_faces.h"
#include "tools/syllable_source.h"

int main(int argc, char** argv) {
  const bool twelve =
      argc == 5 && std::strcmp(argv[3], "--rows") == 0 && std::strcmp(argv[4], "12") == 0;
  if (argc != 3 && !twelve) {
    std::fprintf(stderr, "usage: make_family_fnt FONT Out.Fnt [--rows 12]\n");
    return 2;
  }
  SyllableDrawings drawings;
  SourceReport source;
  if (!(twelve ? ReadTwelveRowDrawings(argv[1], drawings, source)
               : ReadSyllableDrawings(argv[1], drawings, source)))
    return 1;
  // Each glyph is fitted to its own jamo's pixels of the drawings, so that it draws
  // that jamo and nothing of its neighbours, with the mendings the source needs
  // (tools/sparse_faces.h): from a font that draws only some syllables, or draws them in
  // 12 rows, the split alone gives the bars of the vowels under the initial to the
  // initials (and at 12 rows to the finals), and the fit pixel by pixel loses strokes
  // that move from one drawing to the next; and from a font that draws only some, one
  // initial glyph beside all compound vowels is drawn too wide for ㅙ and ㅞ.
  const FaceFit fit = FitFace(drawings, twelve ? 12 : 16);
  const std::vector<std::uint8_t>& bits = fit.bits;
  if (fit.finalPixels >= 0)
    std::printf("%s: %ld pixels of the finals parted from the rest above them\n", argv[2],
                fit.finalPixels);
  if (fit.vowelPixels >= 0)
    std::printf("%s: %ld pixels of the vowels under the initial given back to them\n", argv[2],
                fit.vowelPixels);
  if (fit.mendedGlyphs >= 0)
    std::printf("%s: %ld glyphs given back strokes the fit lost\n", argv[2], fit.mendedGlyphs);
  if (fit.narrowedInitials >= 0)
    std::printf("%s: %ld initials beside compound vowels drawn as beside ㅙ and ㅞ\n", argv[2],
                fit.narrowedInitials);
  std::vector<std::uint8_t> bytes = JamoFontBytes(bits);
  if (twelve) {
    // The top 12 rows of each glyph; the solver's last four rows are blank.
    std::vector<std::uint8_t> rows;
    for (int g = 0; g < kJamoGlyphs; ++g)
      rows.insert(rows.end(), bytes.begin() + g * kJamoGlyphBytes,
                  bytes.begin() + g * kJamoGlyphBytes + 24);
    bytes = rows;
  }
  if (!WriteOutputFile(argv[2], bytes)) return 1;
  const Fidelity f = MeasureFidelity(drawings, bits);
  std::printf(
      "%s: %ld of %ld drawn syllables composed exactly (%.1f%%), %ld of %ld pixels wrong; "
      "%ld glyphs unused by them, shaped from the nearest set\n",
      argv[2], f.exact, f.drawn, 100.0 * f.exact / f.drawn, f.wrongPixels, f.drawn * kCellPixels,
      f.unusedGlyphs);
  std::printf("%s: %ld of %d glyphs with ink outside their jamo\n", argv[2], fit.foreignGlyphs,
              kJamoGlyphs);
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
