// hanfont make: an 8x4x4 font from the syllables of a .hex, BDF or PCF font.
#include <cstdio>

#include "cli/cli_report.h"
#include "cli/hanfont_commands.h"
#include "cli/hanfont_fonts.h"
#include "tools/jamo_solver.h"
#include "tools/legibility.h"
#include "tools/sparse_faces.h"
#include "tools/syllable_source.h"

int RunHanfontMake(int argc, char** argv) {
  // Parse.
  HanfontCommandLine line;
  if (const int status = ReadHanfontCommandLine(argc, argv, {}, {"--from", "-o"}, &line))
    return status;
  if (!line.operands.empty()) return ReportCliUsageError("make takes no operand; give --from FILE");
  if (!line.options.count("--from")) return ReportCliUsageError("make needs --from FILE");
  if (!line.options.count("-o")) return ReportCliUsageError("make needs -o OUT.Fnt");
  const std::string from = line.options["--from"], out = line.options["-o"];

  // Read the drawings (the readers report their own failures) and solve.
  SyllableDrawings drawings;
  SourceReport source;
  if (!ReadSyllableDrawings(from, drawings, source)) return CLI_EXIT_FAILURE;
  // Each glyph fitted to its own jamo's pixels of the drawings, mended as the source
  // needs (tools/sparse_faces.h), as the project's own faces are made.
  const FaceFit fit = FitFace(drawings, 16);
  const std::vector<std::uint8_t>& bits = fit.bits;

  // Write and report.
  const std::vector<std::uint8_t> font = JamoFontBytes(bits);
  std::string reason;
  if (!WriteWholeFile(out, std::string(font.begin(), font.end()), &reason))
    return ReportCliFailure(reason);
  const Fidelity f = MeasureFidelity(drawings, bits);
  std::printf("%s: %ld of %ld syllables of %s composed exactly (%.1f%%), %ld of %ld pixels wrong\n",
              out.c_str(), f.exact, f.drawn, from.c_str(), 100.0 * f.exact / f.drawn, f.wrongPixels,
              f.drawn * kCellPixels);
  if (fit.mendedGlyphs >= 0)
    std::printf(
        "%s: %s draws only some syllables: %ld pixels of the vowels under the initial given "
        "back to them, %ld glyphs given back strokes the fit lost, %ld initials beside "
        "compound vowels drawn as beside ㅙ and ㅞ\n",
        out.c_str(), from.c_str(), fit.vowelPixels, fit.mendedGlyphs, fit.narrowedInitials);
  if (f.unusedGlyphs > 0)
    std::printf("%s: %ld jamo glyphs no drawn syllable uses, shaped as in the nearest set\n",
                out.c_str(), f.unusedGlyphs);
  if (source.cutPixels > 0)
    std::printf(
        "%s: %ld ink pixels of %ld glyphs fall outside the 16x16 cell and are cut "
        "(top %ld, bottom %ld, left %ld, right %ld)\n",
        out.c_str(), source.cutPixels, source.cutGlyphs, source.cutTop, source.cutBottom,
        source.cutLeft, source.cutRight);
  // What the eye will see in the syllables the source does not draw.
  const Legibility l = MeasureLegibility(font, drawings);
  if (l.undrawn > 0)
    std::printf(
        "%s: of the %ld syllables without a drawing, %ld show a solid %dx%d blob "
        "(drawings: %ld) and %ld more ink than any drawing; look at its sheet\n",
        out.c_str(), l.undrawn, l.undrawnBlobbed, l.blobSize, l.blobSize, l.drawnBlobbed,
        l.undrawnHeavier);
  return 0;
}
