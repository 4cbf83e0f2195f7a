// hanfont compare: where two fonts differ. Both fonts' jamo glyphs are drawn on one
// layout: ink of both in black, ink of the first only in red, of the second only in
// blue. Prints how many glyphs, pixels and composed syllables differ.
#include <cstdio>

#include "cli/cli_picture.h"
#include "cli/cli_report.h"
#include "cli/hanfont_commands.h"
#include "cli/hanfont_fonts.h"
#include "cli/hanfont_sheet_layout.h"
#include "tools/jamo_solver.h"

namespace {

// Compares two Hangul fonts glyph by glyph and writes the result as one picture. The command line
// is read first, then both fonts and the English font for the labels are loaded, and only then is
// the canvas made. One pass over the jamo rows both draws the cells and counts the differences; a
// second pass composes every syllable with each font. The counts are printed only after the
// picture has been written.
constexpr std::uint8_t kBoth[3] = {0, 0, 0};
constexpr std::uint8_t kFirstOnly[3] = {220, 0, 0};
constexpr std::uint8_t kSecondOnly[3] = {0, 0, 220};
constexpr std::uint8_t kLabel[3] = {0, 0, 160};

// Leaves room above the jamo rows for the two legend lines, 20 pixels each.
constexpr int kJamoTop = SHEET_MARGIN + 2 * 20;
constexpr int kHeight = kJamoTop + SHEET_JAMO_ROWS * SHEET_PITCH + SHEET_MARGIN;

// The glyph's rows where `a` has ink and `b` has none.
std::vector<std::uint8_t> OnlyIn(const std::uint8_t* a, const std::uint8_t* b) {
  std::vector<std::uint8_t> rows(kJamoGlyphBytes);
  // Row bits 1100 in `a` and 1010 in `b` leave 0100. The complement is an int with its high bits
  // set, but the AND with a byte clears them.
  for (int i = 0; i < kJamoGlyphBytes; ++i) rows[i] = a[i] & ~b[i];
  return rows;
}

}  // namespace

int RunHanfontCompare(int argc, char** argv) {
  // Parse.
  HanfontCommandLine line;
  // A status other than 0 ends the command at once and becomes its exit status.
  if (const int status = ReadHanfontCommandLine(argc, argv, {}, {"-o", "--eng"}, &line))
    return status;
  if (line.operands.size() != 2) return ReportCliUsageError("compare takes two font files");
  if (!line.options.count("-o")) return ReportCliUsageError("compare needs -o DIFF.png");
  const std::string first = line.operands[0], second = line.operands[1];
  // The folder keeps its final slash so that a file name can be appended: "fonts/A.Fnt" gives
  // "fonts/", and a bare "A.Fnt" gives an empty folder.
  const std::string folder = first.find('/') == std::string::npos
                                 ? std::string()
                                 : first.substr(0, first.find_last_of('/') + 1);
  const std::string engPath =
      line.options.count("--eng") ? line.options["--eng"] : folder + "Eng.Fnt";

  // Open.
  std::string reason;
  std::vector<std::uint8_t> a, b, eng;
  // The second font is not read when the first fails, so `reason` belongs to the file that failed.
  if (!ReadFontFile(first, HAN_FONT_BYTES, &a, &reason) ||
      !ReadFontFile(second, HAN_FONT_BYTES, &b, &reason))
    return ReportCliFailure(reason);
  if (!ReadFontFile(engPath, ENG_FONT_BYTES, &eng, &reason))
    return ReportCliFailure(reason + " (the labels need an English font: --eng ENG.Fnt)");

  // Draw and count.
  DibImage picture{};
  if (!MakeCliCanvas(&picture, SHEET_WIDTH, kHeight, CliColour{255, 255, 255}, &reason))
    return ReportCliFailure(reason);
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
  // path.
  const auto name = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
  PlotAscii(&picture, SHEET_MARGIN, SHEET_MARGIN, "red: only " + name(first), eng, kFirstOnly);
  PlotAscii(&picture, SHEET_MARGIN, SHEET_MARGIN + 20, "blue: only " + name(second), eng,
            kSecondOnly);
  long glyphs = 0, pixels = 0, syllables = 0;
  for (int row = 0; row < SHEET_JAMO_ROWS; ++row) {
    const int y = kJamoTop + row * SHEET_PITCH;
    PlotAscii(&picture, SHEET_MARGIN, y, JamoRowLabel(row), eng, kLabel);
    const std::vector<int> rowGlyphs = JamoRowGlyphs(row);
    for (std::size_t i = 0; i < rowGlyphs.size(); ++i) {
      const std::uint8_t* ga = &a[rowGlyphs[i] * kJamoGlyphBytes];
      const std::uint8_t* gb = &b[rowGlyphs[i] * kJamoGlyphBytes];
      const int x = SHEET_MARGIN + SHEET_LABEL_WIDTH + static_cast<int>(i) * SHEET_PITCH;
      std::vector<std::uint8_t> both(kJamoGlyphBytes);
      long differ = 0;
      // Bits set in both are the shared ink, and bits set in just one are the differing pixels: F0
      // and CC share C0 and differ in 3C, which counts 4.
      for (int k = 0; k < kJamoGlyphBytes; ++k)
        both[k] = ga[k] & gb[k], differ += __builtin_popcount(ga[k] ^ gb[k]);
      glyphs += differ != 0;
      pixels += differ;
      PlotCell(&picture, x, y);
      // The three inks never overlap, because a pixel is in both fonts, in the first only or in
      // the second only; their drawing order does not matter.
      PlotGlyph(&picture, x, y, both.data(), 16, kBoth);
      PlotGlyph(&picture, x, y, OnlyIn(ga, gb).data(), 16, kFirstOnly);
      PlotGlyph(&picture, x, y, OnlyIn(gb, ga).data(), 16, kSecondOnly);
    }
  }
  // Counted on the composed result, since one jamo glyph can serve many syllables and the glyph
  // count does not show how many change.
  for (int n = 0; n < kSyllables; ++n) syllables += ComposeSyllable(a, n) != ComposeSyllable(b, n);

  // Write and report.
  const int written = WriteCliPng(&picture, line.options["-o"].c_str(), nullptr, &reason);
  // Released before the result is tested, so the failure path frees the picture too.
  FreeImage(&picture);
  if (!written) return ReportCliFailure(reason);
  std::printf(
      "%s: %ld of %d jamo glyphs differ (%ld pixels); %ld of %d syllables compose differently\n",
      line.options["-o"].c_str(), glyphs, kJamoGlyphs, pixels, syllables, kSyllables);
  // Differences between the fonts are not a failure: the status is 0 whatever the counts are.
  return 0;
}
