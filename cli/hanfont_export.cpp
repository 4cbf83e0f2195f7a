// hanfont export: the font as BDF (ISO10646-1) or Unifont's .hex with every syllable
// composed, or the font file itself as a C array for flash.
#include <cstdio>
#include <sstream>

#include "cli/cli_report.h"
#include "cli/hanfont_commands.h"
#include "cli/hanfont_fonts.h"

namespace {

// The font's name for the BDF: the file's name without folder and extension.
std::string FamilyName(const std::string& path) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // The cut is at the first dot, so "Han.v2.Fnt" gives "Han".
  name = name.substr(0, name.find('.'));
  // Only ASCII letters and digits pass, because the name goes between the hyphens of the FONT line
  // and inside a quoted property: a hyphen would shift the fields after it and a quote would end
  // the string. "fonts/My-Font.Fnt" gives "MyFont".
  std::string clean;
  for (const char c : name)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) clean += c;
  // A name with nothing left, such as ".Fnt", still needs a family field, so it falls back to
  // "Han".
  return clean.empty() ? "Han" : clean;
}

// Two upper-case digits a byte, high half first: 0x3C gives "3C". The range is not checked, so the
// caller must keep from + count within `bytes`.
std::string HexRow(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = from; i < from + count; ++i)
    text += kDigits[bytes[i] >> 4], text += kDigits[bytes[i] & 15];
  return text;
}

// The BDF font: 16 rows a glyph, the baseline above the last 2 rows.
std::string BdfText(const std::vector<ExportGlyph>& glyphs, const std::string& family,
                    const std::string& notice) {
  std::string text = "STARTFONT 2.1\n";
  text += NoticeLines(notice, "COMMENT ", kNoNotice);
  // The sizes here repeat those below and must change with them: 16 pixels, 160 tenths of a point,
  // 75 dpi both ways, character cell spacing, average width 160 tenths of a pixel.
  text += "FONT -HanBitmap-" + family + "-Medium-R-Normal--16-160-75-75-C-160-ISO10646-1\n";
  text += "SIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 -2\n";
  // The cell is 16 pixels wide (AVERAGE_WIDTH in tenths), as the console font maker
  // needs to know; ASCII takes the left half of it there.
  text += "STARTPROPERTIES 8\n";
  // The 8 of STARTPROPERTIES counts the entries from here to CHARSET_ENCODING; adding or dropping
  // one means changing that number too.
  text += "FAMILY_NAME \"" + family + "\"\n";
  text += "PIXEL_SIZE 16\nSPACING \"C\"\nAVERAGE_WIDTH 160\nFONT_ASCENT 14\nFONT_DESCENT 2\n";
  text += "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n";
  // CHARS must equal the number of STARTCHAR blocks, which holds because the loop writes one block
  // for each glyph.
  text += "CHARS " + std::to_string(glyphs.size()) + "\n";
  char name[32];
  for (const ExportGlyph& g : glyphs) {
    // The name has the code in hex but ENCODING has it in decimal: U+AC00 becomes "uniAC00" and
    // 44032.
    std::snprintf(name, sizeof name, "uni%04X", g.code);
    text += std::string("STARTCHAR ") + name + "\nENCODING " + std::to_string(g.code) + "\n";
    // SWIDTH is in thousandths of the font size, so 16 pixels give 1000 and 8 give 500.
    // Multiplying first keeps the integer division from losing the half.
    text += "SWIDTH " + std::to_string(g.width * 1000 / 16) + " 0\n";
    text += "DWIDTH " + std::to_string(g.width) + " 0\n";
    text += "BBX " + std::to_string(g.width) + " 16 0 -2\nBITMAP\n";
    // One byte for 8 pixels, two for 16; exact because both widths are whole bytes, so no row
    // needs padding bits.
    const std::size_t rowBytes = g.width / 8;
    for (std::size_t row = 0; row < 16; ++row)
      text += HexRow(g.rows, row * rowBytes, rowBytes) + "\n";
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

// One line a glyph, the code and then all rows run together: 32 digits for an 8-pixel glyph, 64
// for a 16-pixel one. The number of digits is what tells the width, so `rows` must hold exactly 16
// rows. No notice is written in this format.
std::string HexText(const std::vector<ExportGlyph>& glyphs) {
  std::string text;
  char code[16];
  for (const ExportGlyph& g : glyphs) {
    std::snprintf(code, sizeof code, "%04X:", g.code);
    text += code + HexRow(g.rows, 0, g.rows.size()) + "\n";
  }
  return text;
}

}  // namespace

// Checks all the options before opening a file, builds the whole output in memory and writes it
// last, so an error on the way leaves `out` untouched.
int RunHanfontExport(int argc, char** argv) {
  // Parse.
  HanfontCommandLine line;
  // A non-zero status has already been reported, so it is passed on without another message.
  if (const int status = ReadHanfontCommandLine(argc, argv, {"--hex"},
                                                {"-o", "--eng", "--c-array", "--notice"}, &line))
    return status;
  if (line.operands.size() != 1) return ReportCliUsageError("export takes one font file");
  if (!line.options.count("-o")) return ReportCliUsageError("export needs -o FILE");
  // Presence is asked with count, since [] on the map would insert a missing option with an empty
  // value and a later count would find it.
  const bool hex = line.options.count("--hex") != 0;
  const bool cArray = line.options.count("--c-array") != 0;
  if (hex && cArray) return ReportCliUsageError("give --hex or --c-array, not both");
  if (cArray && line.options.count("--eng"))
    return ReportCliUsageError("--c-array writes one font file; export Eng.Fnt on its own");
  if (cArray && !IsCName(line.options["--c-array"]))
    return ReportCliUsageError("--c-array needs a C name, got '" + line.options["--c-array"] + "'");
  const std::string fontPath = line.operands[0], out = line.options["-o"];

  // Open.
  std::string reason;
  bool noticeFailed = false;
  const std::string notice =
      ReadFontNotice(fontPath, line.options.count("--notice") ? line.options["--notice"] : "",
                     &noticeFailed, &reason);
  if (noticeFailed) return ReportCliFailure(reason);
  std::vector<std::uint8_t> han, eng;
  if (cArray) {
    // Size 0 turns off the length check of ReadFontFile, because either kind of font will do here;
    // the two lengths are compared below instead.
    if (!ReadFontFile(fontPath, 0, &han, &reason)) return ReportCliFailure(reason);
    if (han.size() != HAN_FONT_BYTES && han.size() != ENG_FONT_BYTES)
      return ReportCliFailure(fontPath + " is " + std::to_string(han.size()) +
                              " bytes, neither a Hangul (11008) nor an English (1536) font file");
  } else {
    // The exact length matters: the core gets only a pointer to these bytes when the glyphs are
    // composed.
    if (!ReadFontFile(fontPath, HAN_FONT_BYTES, &han, &reason)) return ReportCliFailure(reason);
    if (line.options.count("--eng") &&
        !ReadFontFile(line.options["--eng"], ENG_FONT_BYTES, &eng, &reason))
      return ReportCliFailure(reason);
  }

  // Compose and write.
  std::string text;
  std::size_t glyphCount = 0;
  if (cArray) {
    text = CArrayText(han, line.options["--c-array"], "the font file " + fontPath, "hanfont export",
                      notice);
  } else {
    // Without --eng, `eng` is still empty and the ASCII glyphs are left out. With it there are up
    // to 95 + 51 + 11,172 = 11,318 glyphs.
    const std::vector<ExportGlyph> glyphs = ComposeExportGlyphs(han, eng);
    glyphCount = glyphs.size();
    text = hex ? HexText(glyphs) : BdfText(glyphs, FamilyName(fontPath), notice);
  }
  if (!WriteWholeFile(out, text, &reason)) return ReportCliFailure(reason);

  // Report.
  if (cArray)
    std::printf("%s: %zu bytes of %s as %s\n", out.c_str(), han.size(), fontPath.c_str(),
                line.options["--c-array"].c_str());
  else
    std::printf("%s: %zu glyphs (%s)%s\n", out.c_str(), glyphCount, hex ? ".hex" : "BDF",
                notice.empty() && !hex ? "; no licence notice found beside the font" : "");
  return 0;
}
