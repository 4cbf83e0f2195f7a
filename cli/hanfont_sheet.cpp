// hanfont sheet: a sample sheet of a font, to judge it by eye: the 344 jamo glyphs
// set by set, grids of syllables (every initial by every vowel, without a final and
// with two finals, so that syllables without a drawing in the source font show too),
// and a pangram in Korean and English. Given several fonts it draws them side by
// side instead: for each, its name, the pangram and a line of syllables taken evenly
// from all 11,172. The 12-pixel face's fonts (12 rows a glyph) show in the same
// 16-row cells, their glyphs at the top.
#include <cstdio>

#include "cli/cli_picture.h"
#include "cli/cli_report.h"
#include "cli/hanfont_commands.h"
#include "cli/hanfont_fonts.h"
#include "cli/hanfont_sheet_layout.h"
#include "tools/jamo_solver.h"

namespace {

constexpr std::uint8_t kInk[3] = {0, 0, 0};
constexpr std::uint8_t kLabel[3] = {0, 0, 160};

// The grids' finals: none, ㄴ and ㄺ.
constexpr int kGridFinals[3] = {0, 4, 9};
constexpr const char* kGridLabels[3] = {"no final", "final N (nieun)", "final LG (rieul-giyeok)"};
constexpr int kGridHeight = 16 + kInitials * SHEET_PITCH + 8;

// The pangram "다람쥐 헌 쳇바퀴에 타고파" by code point (0x20: a space).
constexpr unsigned kPangram[] = {0xB2E4, 0xB78C, 0xC950, 0x20, 0xD5CC, 0x20,   0xCCC7,
                                 0xBC14, 0xD034, 0xC5D0, 0x20, 0xD0C0, 0xACE0, 0xD30C};
constexpr char kEnglishPangram[] = "The quick brown fox jumps over the lazy dog. 0123456789";

// The faces picture: per font a label line, the pangram and the sample line.
constexpr int kSamples = 28;
constexpr int kSampleStep = 397;  // 28 * 397 = 11116: from 가 to near the end
constexpr int kFaceHeight = 3 * SHEET_PITCH + 6;

// Draws the pangram of `han` from (x, y).
void PlotPangram(DibImage* sheet, int x, int y, const std::vector<std::uint8_t>& han);

// Draws the fonts side by side and writes the picture. Returns the exit status.
int WriteFacesPicture(const std::vector<std::string>& fonts, const std::string& engPath,
                      const std::string& out);

constexpr int kJamoTop = SHEET_MARGIN + 20;
constexpr int kGridsTop = kJamoTop + SHEET_JAMO_ROWS * SHEET_PITCH + 12;
constexpr int kPangramTop = kGridsTop + 3 * kGridHeight;
constexpr int kSheetHeight = kPangramTop + 2 * SHEET_PITCH + SHEET_MARGIN;

void PlotPangram(DibImage* sheet, int x, int y, const std::vector<std::uint8_t>& han) {
  for (const unsigned code : kPangram) {
    if (code != 0x20) {
      const std::vector<std::uint8_t> glyph =
          ComposeSyllable(han, static_cast<int>(code - kFirstSyllable));
      PlotGlyph(sheet, x, y, glyph.data(), 16, kInk);
    }
    x += code == 0x20 ? 8 : 16;
  }
}

int WriteFacesPicture(const std::vector<std::string>& fonts, const std::string& engPath,
                      const std::string& out) {
  std::string reason;
  std::vector<std::uint8_t> eng;
  int rows = 0;
  if (!ReadEngFontOfAnyHeight(engPath, &eng, &rows, &reason))
    return ReportCliFailure(reason + " (the labels need an English font: --eng ENG.Fnt)");
  std::vector<std::vector<std::uint8_t>> faces(fonts.size());
  for (std::size_t i = 0; i < fonts.size(); ++i)
    if (!ReadHanFontOfAnyHeight(fonts[i], &faces[i], &rows, &reason))
      return ReportCliFailure(reason);
  const int width = 2 * SHEET_MARGIN + kSamples * 16;
  const int height = 2 * SHEET_MARGIN + static_cast<int>(fonts.size()) * kFaceHeight;
  DibImage sheet{};
  if (!MakeCliCanvas(&sheet, width, height, CliColour{255, 255, 255}, &reason))
    return ReportCliFailure(reason);
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const int top = SHEET_MARGIN + static_cast<int>(i) * kFaceHeight;
    PlotAscii(&sheet, SHEET_MARGIN, top, fonts[i].substr(fonts[i].find_last_of('/') + 1), eng,
              kLabel);
    PlotPangram(&sheet, SHEET_MARGIN, top + SHEET_PITCH, faces[i]);
    for (int k = 0; k < kSamples; ++k) {
      const std::vector<std::uint8_t> glyph = ComposeSyllable(faces[i], k * kSampleStep);
      PlotGlyph(&sheet, SHEET_MARGIN + k * 16, top + 2 * SHEET_PITCH, glyph.data(), 16, kInk);
    }
  }
  const int written = WriteCliPng(&sheet, out.c_str(), nullptr, &reason);
  FreeImage(&sheet);
  if (!written) return ReportCliFailure(reason);
  std::printf("%s: %d x %d pixels, %zu faces\n", out.c_str(), width, height, fonts.size());
  return 0;
}

}  // namespace

int RunHanfontSheet(int argc, char** argv) {
  // Parse.
  HanfontCommandLine line;
  if (const int status = ReadHanfontCommandLine(argc, argv, {}, {"-o", "--eng"}, &line))
    return status;
  if (line.operands.empty()) return ReportCliUsageError("sheet needs a font file");
  if (!line.options.count("-o")) return ReportCliUsageError("sheet needs -o SHEET.png");
  const std::string fontPath = line.operands[0];
  const std::string folder = fontPath.find('/') == std::string::npos
                                 ? std::string()
                                 : fontPath.substr(0, fontPath.find_last_of('/') + 1);
  const std::string engPath =
      line.options.count("--eng") ? line.options["--eng"] : folder + "Eng.Fnt";
  if (line.operands.size() > 1)
    return WriteFacesPicture(line.operands, engPath, line.options["-o"]);

  // Open.
  std::string reason;
  std::vector<std::uint8_t> han, eng;
  int rows = 0, engRows = 0;
  if (!ReadHanFontOfAnyHeight(fontPath, &han, &rows, &reason)) return ReportCliFailure(reason);
  if (!ReadEngFontOfAnyHeight(engPath, &eng, &engRows, &reason))
    return ReportCliFailure(reason + " (the labels need an English font: --eng ENG.Fnt)");

  // Draw.
  DibImage sheet{};
  if (!MakeCliCanvas(&sheet, SHEET_WIDTH, kSheetHeight, CliColour{255, 255, 255}, &reason))
    return ReportCliFailure(reason);
  const std::string name = fontPath.substr(fontPath.find_last_of('/') + 1);
  PlotAscii(&sheet, SHEET_MARGIN, SHEET_MARGIN,
            name + ": jamo glyphs by set" + (rows == 12 ? " (12 rows)" : ""), eng, kLabel);
  const int glyphsLeft = SHEET_MARGIN + SHEET_LABEL_WIDTH;
  for (int row = 0; row < SHEET_JAMO_ROWS; ++row) {
    const int y = kJamoTop + row * SHEET_PITCH;
    PlotAscii(&sheet, SHEET_MARGIN, y, JamoRowLabel(row), eng, kLabel);
    const std::vector<int> glyphs = JamoRowGlyphs(row);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const int x = glyphsLeft + static_cast<int>(i) * SHEET_PITCH;
      PlotCell(&sheet, x, y);
      PlotGlyph(&sheet, x, y, &han[glyphs[i] * kJamoGlyphBytes], 16, kInk);
    }
  }
  for (int grid = 0; grid < 3; ++grid) {
    const int top = kGridsTop + grid * kGridHeight;
    PlotAscii(&sheet, SHEET_MARGIN, top, std::string("syllables, ") + kGridLabels[grid], eng,
              kLabel);
    for (int l = 0; l < kInitials; ++l)
      for (int v = 0; v < kVowels; ++v) {
        const int x = glyphsLeft + v * SHEET_PITCH, y = top + 16 + l * SHEET_PITCH;
        PlotCell(&sheet, x, y);
        const std::vector<std::uint8_t> glyph =
            ComposeSyllable(han, SyllableNumber(l, v, kGridFinals[grid]));
        PlotGlyph(&sheet, x, y, glyph.data(), 16, kInk);
      }
  }
  PlotPangram(&sheet, glyphsLeft, kPangramTop, han);
  PlotAscii(&sheet, SHEET_MARGIN, kPangramTop, "pangram", eng, kLabel);
  PlotAscii(&sheet, glyphsLeft, kPangramTop + SHEET_PITCH, kEnglishPangram, eng, kInk);

  // Write and report.
  const int written = WriteCliPng(&sheet, line.options["-o"].c_str(), nullptr, &reason);
  FreeImage(&sheet);
  if (!written) return ReportCliFailure(reason);
  std::printf("%s: %d x %d pixels\n", line.options["-o"].c_str(), SHEET_WIDTH, kSheetHeight);
  return 0;
}
