// hanfont pack: a glyph pack of chosen characters from a font file, or the same as a
// C array for flash.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "cli/cli_report.h"
#include "cli/hanfont_commands.h"
#include "cli/hanfont_fonts.h"
#include "tools/glyph_pack.h"

namespace {

// Both ends are included, as the --no-syllables filter tests with >= and <=.
constexpr std::uint32_t kFirstSyllable = 0xAC00, kLastSyllable = 0xD7A3;

// Appends without looking for duplicates; the sort and unique after all the choices remove them.
void Add(std::vector<std::uint32_t>& into, const std::vector<std::uint32_t>& more) {
  into.insert(into.end(), more.begin(), more.end());
}

}  // namespace

// Gathers code points from the options, reads their glyphs from the font, and writes them as a
// binary pack or as C source. Options, glyphs and notice are all dealt with before the first
// write, so a failure in any of them leaves no new output.
int RunHanfontPack(int argc, char** argv) {
  // Parse.
  HanfontCommandLine line;
  if (const int status = ReadHanfontCommandLine(
          argc, argv, {"--ksx1001", "--ksx1001-symbols", "--plane0", "--no-syllables"},
          {"--from", "-o", "--range", "--text", "--c-array", "--notice"}, &line))
    return status;
  if (!line.operands.empty()) return ReportCliUsageError("pack takes no operand; give --from FILE");
  if (!line.options.count("--from")) return ReportCliUsageError("pack needs --from FILE");
  if (!line.options.count("-o")) return ReportCliUsageError("pack needs -o OUT");
  // Asked with count before the value is fetched, because [] would insert the option when it is
  // missing.
  const bool cArray = line.options.count("--c-array") != 0;
  if (cArray && !IsCName(line.options["--c-array"]))
    return ReportCliUsageError("--c-array needs a C name, got '" + line.options["--c-array"] + "'");
  const std::string from = line.options["--from"], out = line.options["-o"];

  // Choose the characters: the union of every choice given.
  std::vector<std::uint32_t> wanted;
  std::string reason;
  // The second range lies within the first, so giving both options chooses no more than --ksx1001
  // alone.
  if (line.options.count("--ksx1001")) Add(wanted, KsX1001CodePoints(1, 94));
  if (line.options.count("--ksx1001-symbols")) Add(wanted, KsX1001CodePoints(1, 12));
  if (line.options.count("--plane0")) {
    // Takes all 65,536 values, including those that stand for no character; those without a glyph
    // are counted in the report as not drawn.
    std::vector<std::uint32_t> plane0(0x10000);
    for (std::uint32_t c = 0; c < 0x10000; ++c) plane0[c] = c;
    Add(wanted, plane0);
  }
  if (line.options.count("--range")) {
    std::vector<std::uint32_t> range;
    // A range that cannot be parsed is a usage error, while a text file that does not open is a
    // plain failure.
    if (!ParseCodePointRanges(line.options["--range"], &range, &reason))
      return ReportCliUsageError("--range: " + reason);
    Add(wanted, range);
  }
  if (line.options.count("--text")) {
    std::ifstream in(line.options["--text"], std::ios::binary);
    if (!in) return ReportCliFailure("cannot open " + line.options["--text"]);
    // Bad bytes do not stop the command: the rest of the text is still used, and the warning goes
    // to stderr, apart from the report on stdout.
    long malformed = 0;
    Add(wanted, TextCodePoints(std::string(std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()),
                               &malformed));
    if (malformed > 0)
      std::fprintf(stderr, "hanfont: %s: %ld bytes are not UTF-8 and were skipped\n",
                   line.options["--text"].c_str(), malformed);
  }
  // Tested before --no-syllables takes anything away, so that option alone is a usage error: it
  // only narrows a choice and makes none.
  if (wanted.empty())
    return ReportCliUsageError(
        "pack needs its characters: --ksx1001, --ksx1001-symbols, --plane0, --range or --text");
  // unique drops only equal neighbours, so the sort must come first: 41, AC00, 41 becomes 41, 41,
  // AC00 and then 41, AC00. Without this the count of undrawn characters in the report would
  // include repeats.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (line.options.count("--no-syllables"))
    wanted.erase(
        std::remove_if(wanted.begin(), wanted.end(),
                       [](std::uint32_t c) { return c >= kFirstSyllable && c <= kLastSyllable; }),
        wanted.end());

  // Read the glyphs (the readers report their own failures) and the notice.
  std::vector<PackGlyph> glyphs;
  long cut = 0;
  if (!ReadPackGlyphs(from, wanted, &glyphs, &cut)) return CLI_EXIT_FAILURE;
  // Stops before anything is written, so a choice the font cannot meet does not leave an empty
  // pack behind.
  if (glyphs.empty()) return ReportCliFailure(from + " has none of the chosen characters");
  bool noticeFailed = false;
  const std::string notice = ReadFontNotice(
      from, line.options.count("--notice") ? line.options["--notice"] : "", &noticeFailed, &reason);
  if (noticeFailed) return ReportCliFailure(reason);

  // Write: the pack with its notice beside it, or the C array with the notice inside.
  const std::vector<std::uint8_t> pack = BuildGlyphPack(glyphs);
  // Both forms hold the same pack bytes. In the binary form the string is only a container, built
  // from iterators so that zero bytes are kept.
  const std::string bytes = cArray ? CArrayText(pack, line.options["--c-array"],
                                                "the glyph pack of " + from, "hanfont pack", notice)
                                   : std::string(pack.begin(), pack.end());
  if (!WriteWholeFile(out, bytes, &reason)) return ReportCliFailure(reason);
  // The name is the one ReadFontNotice looks for by default, so the notice is found again beside
  // the pack. The pack is already in place by now, and a failure here still makes the command
  // fail.
  if (!cArray && !notice.empty() && !WriteWholeFile(out + ".Copyright", notice, &reason))
    return ReportCliFailure(reason);

  // Report.
  std::printf(
      "%s: %zu glyphs (%zu bytes) of %s; %zu of the chosen characters it does not draw%s\n",
      out.c_str(), glyphs.size(), pack.size(), from.c_str(), wanted.size() - glyphs.size(),
      notice.empty() ? "; no licence notice found beside the font (give --notice FILE)" : "");
  // Cut ink is only reported; the pack is written all the same and the status stays 0.
  if (cut > 0)
    std::printf("%s: %ld glyphs have ink outside their cell, which is cut\n", out.c_str(), cut);
  return 0;
}
