// hanfont: makes, exports and shows Hangul fonts in the 8x4x4 layout.
//
//   hanfont make --from unifont.hex -o Han.Fnt
//   hanfont export Han.Fnt --eng Eng.Fnt -o han.bdf
//   hanfont sheet Han.Fnt -o sheet.png
//   hanfont pack --from unifont.hex --ksx1001 --no-syllables -o KSX1001.Pack
#include <cstdio>
#include <cstring>

#include "cli/cli_report.h"
#include "cli/hanfont_commands.h"
#include "hanbitmap.h"
#include "tools/tool_error.h"

namespace {

// Picks the hanfont command named by the first argument and returns its exit status as the
// program's own. The name and error prefix are set before anything is read, so every later report
// carries them. Help and version are answered here on standard output with status 0; a missing or
// unknown command is a usage error on standard error.
const char USAGE[] =
    "usage: hanfont COMMAND ...\n"
    "\n"
    "  make --from FILE -o OUT.Fnt\n"
    "      derive an 8x4x4 Hangul font from the precomposed syllables of FILE: GNU\n"
    "      Unifont .hex, or a BDF or PCF font (gzip-compressed or not) in ISO10646-1\n"
    "      or KSC5601.1987-0, whatever syllables it has; prints how close it came\n"
    "  export FONT.Fnt [--eng ENG.Fnt] -o OUT [--hex | --c-array NAME] [--notice FILE]\n"
    "      write the font as BDF (ISO10646-1): the 11,172 syllables as composed, the 51\n"
    "      compatibility jamo and, with --eng, ASCII; --hex writes Unifont's .hex\n"
    "      instead; --c-array writes the font file itself (any .Fnt) as a C array\n"
    "      const uint8_t NAME[] for flash. The licence notice (--notice, or\n"
    "      FONT.Fnt.Copyright beside the font) goes into the BDF and the C comments\n"
    "  sheet FONT.Fnt... [--eng ENG.Fnt] -o SHEET.png\n"
    "      a sample sheet: the 344 jamo glyphs by set, syllable grids, a pangram;\n"
    "      given several fonts, their faces side by side\n"
    "  compare A.Fnt B.Fnt [--eng ENG.Fnt] -o DIFF.png\n"
    "      the jamo glyphs of both, where they differ in colour; prints the count\n"
    "  pack --from FILE -o OUT CHOICE... [--no-syllables] [--c-array NAME] [--notice FILE]\n"
    "      a glyph pack of the chosen characters that FILE draws (.hex, BDF or PCF);\n"
    "      CHOICE is --ksx1001 (all of KS X 1001), --ksx1001-symbols (its rows 1..12),\n"
    "      --plane0, --range 2010-206F,3000 (hexadecimal) or --text FILE (its\n"
    "      characters); --no-syllables leaves out U+AC00..U+D7A3, which the library\n"
    "      composes; the notice goes beside the pack (OUT.Copyright) or into the C array\n"
    "\n"
    "  --eng defaults to Eng.Fnt beside the font for sheet and compare (their labels)\n"
    "  --help, --version     this text; the version\n";

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the first report, which would otherwise start with the default name "cli".
  SetCliProgramName("hanfont");
  SetToolErrorPrefix("hanfont: ");
  if (argc < 2) return ReportCliUsageError("no command");
  const char* command = argv[1];
  // Only the first argument is looked at, so "hanfont make --help" goes to RunHanfontMake and not
  // to this text.
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "help") == 0) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (std::strcmp(command, "--version") == 0) {
    std::printf("hanfont %s\n", HANBITMAP_VERSION);
    return 0;
  }
  // Each command gets argc and argv unchanged, so its own arguments start at argv[2]. A new
  // command needs a line here, a declaration in hanfont_commands.h and an entry in USAGE.
  if (std::strcmp(command, "make") == 0) return RunHanfontMake(argc, argv);
  if (std::strcmp(command, "export") == 0) return RunHanfontExport(argc, argv);
  if (std::strcmp(command, "sheet") == 0) return RunHanfontSheet(argc, argv);
  if (std::strcmp(command, "compare") == 0) return RunHanfontCompare(argc, argv);
  if (std::strcmp(command, "pack") == 0) return RunHanfontPack(argc, argv);
  // Reached only when no name matched; the comparison is exact, so "Make" ends here too, with exit
  // status 2.
  return ReportCliUsageError(std::string("unknown command ") + command);
}
