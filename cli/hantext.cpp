// hantext: draws UTF-8 text with the library's bitmap fonts into a PNG file.
//
//   hantext -o hello.png "안녕하세요, world"
//   echo "한글" | hantext --fg '#ffffff' --bg '#000080' --scale 3 -o banner.png
//
// The program reads like its job: parse the command line, open the fonts,
// draw, write the PNG, report. Every failure is one line on standard error,
// with exit status 1 (2 for a command line it does not understand).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_picture.h"
#include "cli/cli_report.h"
#include "hanbitmap.h"
// The core's line-break rule, and its strict reading of UTF-8 to name where a
// text stops being well-formed.
#include "core/hanbitmap_core.h"

namespace {

// Every pixel row of a line of text.
constexpr int LINE_HEIGHT = 16;

constexpr const char* USAGE =
    "usage: hantext [options] -o FILE TEXT...\n"
    "       hantext [options] -o FILE < text.txt\n"
    "       hantext --families\n"
    "Draws UTF-8 text with the bitmap fonts into the PNG file FILE: 8 pixels a\n"
    "single-byte character, 16 a syllable or jamo, 16 rows a line. TEXT... is\n"
    "joined with spaces; without it the text is read from standard input.\n"
    "\n"
    "  -o FILE               the PNG to write (required; - for standard output)\n"
    "  --data DIR            look for the font files and Code.Dat in DIR\n"
    "  --font-file HAN,ENG   the Hangul and English font files (Han.Fnt,Eng.Fnt)\n"
    "  --family NAME         the face, one of --families (unifont: Han.Fnt, Eng.Fnt)\n"
    "  --families            list the carried faces, one name a line\n"
    "  --fg #rrggbb          the ink (#000000)\n"
    "  --bg #rrggbb|transparent\n"
    "                        the background (#ffffff; over a --background\n"
    "                        picture the picture shows unless a colour is given)\n"
    "  --scale N             enlarge the picture N times, 1..16 (1)\n"
    "  --margin N            N blank pixels around the text, 0..1024 (0)\n"
    "  --width PX            break the text into lines of PX pixels, 32..8192, and\n"
    "                        make the picture that wide (plus the margins)\n"
    "  --wrap words|chars    where lines break: between words, a word wider than\n"
    "                        the line between characters (words); or between any\n"
    "                        two characters (chars). Either way closing punctuation\n"
    "                        never starts a line, opening punctuation never ends one\n"
    "  --align left|centre|right\n"
    "                        the lines within the width (left)\n"
    "  --centre              the same as --align centre; with --background, the\n"
    "                        text as a paragraph centred on the picture\n"
    "  --background PICTURE  draw over a PCX or PNG picture, which sets the size\n"
    "  --no-packs            draw without the glyph packs (symbols, Hanja and\n"
    "                        other characters then draw as ?)\n"
    "  --help, --version     this text; the version\n";

// What the command line asked for.
struct HantextOptions {
  std::string output;
  std::string dataDir;
  std::string hanFont = "Han.Fnt";
  std::string engFont = "Eng.Fnt";
  CliColour ink{0, 0, 0};
  CliColour background{255, 255, 255};
  bool backgroundGiven = false;  // --bg with a colour
  bool transparent = false;      // --bg transparent
  int scale = 1;
  int margin = 0;
  int width = 0;            // --width; 0: not given
  bool alignGiven = false;  // --align or --centre
  bool wrapGiven = false;   // --wrap
  HanWrapMode wrap = HAN_WRAP_WORDS;
  HanAlign align = HAN_ALIGN_LEFT;  // --align or --centre; left when neither
  bool noPacks = false;             // --no-packs
  std::string picture;              // --background
  std::string text;
  bool textGiven = false;
  bool help = false;
  bool families = false;  // --families: list the carried faces
  std::string facePack;   // the --family face's own glyph pack, if it has one
  bool version = false;
};

// Reads the command line into `options`.
// Returns 0, or the exit status of the usage error it reported.
int ParseHantextOptions(int argc, char** argv, HantextOptions* options) {
  CliArguments arguments = StartCliArguments(argc, argv);
  std::string name;
  std::string inlineValue;
  bool hasInline = false;
  int kind = 0;
  while ((kind = NextCliArgument(&arguments, &name, &inlineValue, &hasInline)) != CLI_END) {
    if (kind == CLI_OPERAND) {
      options->text += (options->textGiven ? " " : "") + name;
      options->textGiven = true;
      continue;
    }
    if (name == "--help" || name == "--version" || name == "--centre" || name == "--no-packs" ||
        name == "--families") {
      if (hasInline) return ReportCliUsageError(name + " takes no value");
      if (name == "--families") options->families = true;
      if (name == "--help") options->help = true;
      if (name == "--version") options->version = true;
      if (name == "--centre") {
        options->alignGiven = true;
        options->align = HAN_ALIGN_CENTRE;
      }
      if (name == "--no-packs") options->noPacks = true;
      continue;
    }
    const bool known = name == "-o" || name == "--data" || name == "--font-file" ||
                       name == "--family" || name == "--fg" || name == "--bg" ||
                       name == "--scale" || name == "--margin" || name == "--width" ||
                       name == "--background" || name == "--wrap" || name == "--align";
    if (!known) return ReportCliUsageError("unknown option " + name);
    std::string value;
    if (!TakeCliValue(&arguments, hasInline, inlineValue, &value)) {
      return ReportCliUsageError(name + " needs a value");
    }
    if (name == "-o") {
      options->output = value;
    } else if (name == "--data") {
      options->dataDir = value;
    } else if (name == "--family") {
      // The carried faces, by name (hangul/faces.h): their font files.
      const HanFace* face = FindHanFace(value.c_str());
      if (face == nullptr) {
        std::string known;
        for (int i = 0; i < HanFaceCount(); ++i)
          known += std::string(i ? ", " : "") + HanFaceAt(i)->name;
        return ReportCliUsageError("--family knows " + known + ", got '" + value + "'");
      }
      options->hanFont = face->hanFile;
      options->engFont = face->engFile;
      options->facePack = face->packFile ? face->packFile : "";
    } else if (name == "--font-file") {
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos || comma == 0 || comma + 1 == value.size()) {
        return ReportCliUsageError("--font-file needs HAN,ENG, got '" + value + "'");
      }
      options->hanFont = value.substr(0, comma);
      options->engFont = value.substr(comma + 1);
    } else if (name == "--fg") {
      if (!ParseCliColour(value, &options->ink)) {
        return ReportCliUsageError("--fg needs #rrggbb, got '" + value + "'");
      }
    } else if (name == "--bg") {
      options->transparent = value == "transparent";
      options->backgroundGiven = !options->transparent;
      if (!options->transparent && !ParseCliColour(value, &options->background)) {
        return ReportCliUsageError("--bg needs #rrggbb or transparent, got '" + value + "'");
      }
    } else if (name == "--scale") {
      if (!ParseCliInt(value, 1, 16, &options->scale)) {
        return ReportCliUsageError("--scale needs a whole number from 1 to 16, got '" + value +
                                   "'");
      }
    } else if (name == "--margin") {
      if (!ParseCliInt(value, 0, 1024, &options->margin)) {
        return ReportCliUsageError("--margin needs a whole number from 0 to 1024, got '" + value +
                                   "'");
      }
    } else if (name == "--width") {
      if (!ParseCliInt(value, 32, 8192, &options->width)) {
        return ReportCliUsageError("--width needs a whole number from 32 to 8192, got '" + value +
                                   "'");
      }
    } else if (name == "--wrap") {
      if (value != "words" && value != "chars") {
        return ReportCliUsageError("--wrap needs words or chars, got '" + value + "'");
      }
      options->wrap = value == "chars" ? HAN_WRAP_CHARS : HAN_WRAP_WORDS;
      options->wrapGiven = true;
    } else if (name == "--align") {
      if (value != "left" && value != "centre" && value != "center" && value != "right") {
        return ReportCliUsageError("--align needs left, centre or right, got '" + value + "'");
      }
      options->align = value == "left"    ? HAN_ALIGN_LEFT
                       : value == "right" ? HAN_ALIGN_RIGHT
                                          : HAN_ALIGN_CENTRE;
      options->alignGiven = true;
    } else {
      options->picture = value;
    }
  }
  if (options->help || options->version || options->families) return 0;
  if (options->output.empty()) return ReportCliUsageError("no output file: give -o FILE");
  if (options->width != 0 && !options->picture.empty()) {
    return ReportCliUsageError("--width and --background both set the width; give one");
  }
  if (options->width == 0 && options->picture.empty() && options->alignGiven) {
    return ReportCliUsageError("--centre and --align need --width PX (or --background PICTURE)");
  }
  if (options->width == 0 && options->wrapGiven)
    return ReportCliUsageError("--wrap needs --width PX");
  if (!options->picture.empty() && options->alignGiven && options->align != HAN_ALIGN_CENTRE) {
    return ReportCliUsageError("--align over a --background picture: only --centre");
  }
  return 0;
}

// The text read from standard input, without its final line breaks.
// Returns false when standard input cannot be read.
bool ReadStandardInput(std::string* text) {
  text->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  if (std::cin.bad()) return false;
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  return true;
}

// Draws the text as a paragraph centred on the picture.
void DrawParagraphOnPicture(DibImage* canvas, const HantextOptions& options) {
  PutUtf8Paragraph(canvas, options.text.c_str());
}

// A code point's advance as the library draws it (a pack's glyph may be 16
// wide), for the line breaker.
int DrawnWidth(const void*, std::uint32_t c) {
  char utf8[5] = {};
  han_core_utf8_put(c, utf8);
  return c < 32 ? 8 : Utf8TextWidth(utf8);
}

// The lines of the text broken to `width` pixels by the library's line-break rule.
std::vector<std::string> WrapLines(const std::string& text, int width, HanWrapMode mode) {
  std::vector<std::string> lines;
  const char* p = text.c_str();
  HanLine line{};
  int more;
  do {
    more = han_core_wrap(p, width, mode, DrawnWidth, nullptr, &line);
    lines.emplace_back(p, line.length);
    p += line.next;
  } while (more != 0);
  return lines;
}

// Draws the wrapped lines, each placed in the width by the alignment.
void DrawWrappedLines(DibImage* canvas, const HantextOptions& options,
                      const std::vector<std::string>& lines) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int width = Utf8TextWidth(lines[k].c_str());
    PutUtf8StringXY(canvas, options.margin + han_core_line_x(width, options.width, options.align),
                    options.margin + LINE_HEIGHT * static_cast<int>(k), lines[k].c_str());
  }
}

// The largest picture written: libpng writes at most a million pixels a side,
// and the library's memory blocks hold at most GLOBAL_ALLOC_LIMIT bytes (the
// pixels take 3 bytes each, rows padded to 4).
constexpr std::int64_t PNG_SIDE_LIMIT = 1000000;
constexpr std::int64_t IMAGE_BYTES_LIMIT = std::int64_t{GLOBAL_ALLOC_LIMIT};

// True when a picture of width x height pixels can be made and written; else
// false with `reason` saying it is too large, and which limit it passes.
bool PictureSizeFits(std::int64_t width, std::int64_t height, std::string* reason) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width > PNG_SIDE_LIMIT || height > PNG_SIDE_LIMIT) {
    *reason = "the picture would be " + size + " pixels, too large: a PNG is at most " +
              std::to_string(PNG_SIDE_LIMIT) + " pixels wide and high";
    return false;
  }
  const std::int64_t stride = (3 * width + 3) / 4 * 4;
  if (stride * height > IMAGE_BYTES_LIMIT) {
    *reason = "the picture would be " + size + " pixels, too large: at most " +
              std::to_string(IMAGE_BYTES_LIMIT) + " bytes of pixels";
    return false;
  }
  return true;
}

// The offset of the first malformed UTF-8 sequence of `text`, read as the library
// reads it; npos when it is all well-formed.
std::size_t FirstMalformedUtf8(const std::string& text) {
  const char* start = text.c_str();
  std::size_t left = text.size();
  for (const char* p = start; left != 0;) {
    std::uint32_t c = 0;
    const int length = han_core_utf8_next(p, left, &c);
    if (c == 0xFFFD && !(length == 3 && std::memcmp(p, "\xEF\xBF\xBD", 3) == 0))
      return static_cast<std::size_t>(p - start);
    p += length;
    left -= static_cast<std::size_t>(length);
  }
  return std::string::npos;
}

// The number of lines of `text`: its line breaks plus one.
std::int64_t CountLines(const std::string& text) {
  std::int64_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  SetCliProgramName("hantext");
  CaptureCliMessages();

  // Parse.
  HantextOptions options;
  if (const int status = ParseHantextOptions(argc, argv, &options)) return status;
  if (options.help) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("hantext %s\n", HANBITMAP_VERSION);
    return 0;
  }
  if (options.families) {
    for (int i = 0; i < HanFaceCount(); ++i) std::printf("%s\n", HanFaceAt(i)->name);
    return 0;
  }
  if (!options.textGiven && !ReadStandardInput(&options.text)) {
    return ReportCliFailure("cannot read the text from standard input");
  }
  if (options.text.empty()) return ReportCliFailure("no text to draw");

  // Open the fonts and the installed glyph packs (without them the text's
  // symbols, Hanja and other characters draw as placeholders, which is no
  // reason to fail).
  if (!options.dataDir.empty()) SetHanDataDir(options.dataDir.c_str());
  if (!OpenHan(options.hanFont.c_str(), options.engFont.c_str(), "", 0)) {
    return ReportCliFailure("cannot open the fonts: " + CliFailureReason());
  }
  if (!options.noPacks && LoadInstalledHanPacks() == 0)
    std::fprintf(stderr, "hantext: no glyph pack: %s\n", HanLastError());
  // A face's own pack (its symbols, jamo and Hanja) comes before the installed ones.
  if (!options.noPacks && !options.facePack.empty() && !LoadHanPack(options.facePack.c_str(), 0))
    std::fprintf(stderr, "hantext: no glyph pack of the face: %s\n", HanLastError());
  const std::size_t bad = FirstMalformedUtf8(options.text);
  if (bad != std::string::npos)
    std::fprintf(stderr, "hantext: the text is not valid UTF-8 (byte %zu); drawn with U+FFFD\n",
                 bad);

  // Draw: on the background picture, or on paper of the text's size. A
  // transparent background is drawn as a colour the ink is not, then keyed out.
  std::string reason;
  CliColour paper = options.background;
  if (options.transparent) {
    paper = CliColour{static_cast<std::uint8_t>(options.ink.red ^ 0xFF), options.ink.green,
                      options.ink.blue};
  }
  SetHanColorRgb(options.ink.red, options.ink.green, options.ink.blue);
  SetHanBkColorRgb(paper.red, paper.green, paper.blue);
  const bool onPicture = !options.picture.empty();
  SetHanDrawMode(onPicture && options.backgroundGiven ? 0 : 1);
  DibImage canvas{};
  int drawn = 0;
  if (onPicture) {
    drawn = LoadCliPicture(&canvas, options.picture.c_str(), &reason);
    if (drawn && !PictureSizeFits(std::int64_t{canvas.width} * options.scale,
                                  std::int64_t{canvas.height} * options.scale, &reason)) {
      drawn = 0;
    }
    if (drawn && options.align == HAN_ALIGN_CENTRE) {
      DrawParagraphOnPicture(&canvas, options);
    } else if (drawn) {
      PutUtf8StringXY(&canvas, options.margin, options.margin, options.text.c_str());
    }
  } else {
    // The picture's size first, so that one too large is refused before drawing.
    std::vector<std::string> lines;
    std::int64_t width = 0, height = 0;
    if (options.width != 0) {
      lines = WrapLines(options.text, options.width, options.wrap);
      width = options.width;
      height = LINE_HEIGHT * static_cast<std::int64_t>(lines.size());
    } else {
      width = Utf8TextWidth(options.text.c_str());
      height = LINE_HEIGHT * CountLines(options.text);
    }
    width += 2 * options.margin;
    height += 2 * options.margin;
    if (PictureSizeFits(width * options.scale, height * options.scale, &reason)) {
      drawn =
          MakeCliCanvas(&canvas, static_cast<int>(width), static_cast<int>(height), paper, &reason);
    }
    if (drawn && options.width != 0) {
      DrawWrappedLines(&canvas, options, lines);
    } else if (drawn) {
      PutUtf8StringXY(&canvas, options.margin, options.margin, options.text.c_str());
    }
  }
  if (!drawn) {
    FreeImage(&canvas);
    CloseHan();
    return ReportCliFailure(reason);
  }

  // Write, enlarged if asked.
  DibImage enlarged{};
  const DibImage* result = &canvas;
  int written = 1;
  if (options.scale > 1) {
    written = EnlargeCliPicture(&enlarged, &canvas, options.scale, &reason);
    result = &enlarged;
  }
  const bool keyed = options.transparent && !onPicture;
  // "-" is standard output, written through its device so that a pipe or a
  // file it was sent to gets the PNG alike.
  const bool toStdout = options.output == "-";
  const std::string path = toStdout ? "/dev/stdout" : options.output;
  if (written) written = WriteCliPng(result, path.c_str(), keyed ? &paper : nullptr, &reason);
  const int width = result->width;
  const int height = result->height;
  FreeImage(&enlarged);
  FreeImage(&canvas);
  CloseHan();
  if (!written) return ReportCliFailure(reason);

  // Report, unless the PNG itself went to standard output.
  if (!toStdout) std::printf("%s: %d x %d pixels\n", options.output.c_str(), width, height);
  return 0;
}
