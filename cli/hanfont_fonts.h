// What the commands of hanfont share: its command line, the font files it reads
// (an 8x4x4 Hangul font of 11,008 bytes, an English font of 1,536), the glyphs a
// font stands for once composed, licence notices, and glyphs drawn on pictures.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "image/image.h"

// Bytes of the two font files.
constexpr int HAN_FONT_BYTES = 11008;
constexpr int ENG_FONT_BYTES = 1536;

// A command line after its command word: the operands in order, and each option
// given, with its value ("" for a flag).
struct HanfontCommandLine {
  std::vector<std::string> operands;
  std::map<std::string, std::string> options;
};

// Reads argv from index 2 (after "hanfont COMMAND") into `line`. `flags` are the
// options without a value, `valued` those with one ("-o FILE" or "-o=FILE").
// Returns 0, or the exit status of the usage error it reported (an unknown option,
// a missing value, an option given twice).
int ReadHanfontCommandLine(int argc, char** argv, const std::set<std::string>& flags,
                           const std::set<std::string>& valued, HanfontCommandLine* line);

// Where the font file `name` is: a path (with a '/') as given; a bare name in
// the data folder as the library finds its fonts (a folder named by
// HAN_DATA_DIR first, then the current directory, then share/hanbitmap beside
// the program or the installed folder); the family name "unifont" its Han.Fnt.
std::string FindFontFile(const std::string& name);

// Reads the whole font file `name` (found by FindFontFile) into `bytes`, which
// must then be `size` bytes long (any size when `size` is 0). Returns true, or
// false with `*reason` set.
bool ReadFontFile(const std::string& name, int size, std::vector<std::uint8_t>* bytes,
                  std::string* reason);

// Reads a Hangul font of either height (HAN_FONT_BYTES, or the 12-pixel face's 8,256
// bytes: the same glyphs, 12 rows each) into `bytes` laid out as a 16-row font, a
// 12-row font's glyphs at the top of their cells with four blank rows below, so that
// the same code draws both; `*rows` is set to the file's height. Returns true, or false
// with `*reason` set.
bool ReadHanFontOfAnyHeight(const std::string& name, std::vector<std::uint8_t>* bytes, int* rows,
                            std::string* reason);

// The same for an English font (ENG_FONT_BYTES, or 1,152 bytes of 12 rows).
bool ReadEngFontOfAnyHeight(const std::string& name, std::vector<std::uint8_t>* bytes, int* rows,
                            std::string* reason);

// Writes `bytes` to `path` through a temporary file renamed over it, so that a
// failure never leaves half a file. Returns true, or false with `*reason` set.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* reason);

// One glyph of the exported font: a Unicode code point, 8 or 16 pixels wide, 16
// rows of (width / 8) bytes, leftmost pixel in the top bit.
struct ExportGlyph {
  unsigned code;
  int width;
  std::vector<std::uint8_t> rows;
};

// The glyphs the fonts stand for, in code order: ASCII 32..126 from the English
// font (none when `eng` is empty), the 51 compatibility jamo U+3131..U+3163 (a
// consonant as the initial of set 0, or, for the clusters that only end a syllable,
// as the final of set 0; a vowel as the vowel of set 0, as Johab's fill codes draw
// them), and the 11,172 syllables U+AC00..U+D7A3 composed, all by the core
// (han_core_glyph), as every door draws them. `han` must be a whole Hangul
// font file.
// Returns the glyphs.
std::vector<ExportGlyph> ComposeExportGlyphs(const std::vector<std::uint8_t>& han,
                                             const std::vector<std::uint8_t>& eng);

// Returns the licence notice of the font file `fontPath`: the file `noticePath`
// when given, else "FONT.Copyright" beside the font when it exists, else "".
// Sets `*reason` and returns "" with `*failed` true when a given notice file does
// not open.
std::string ReadFontNotice(const std::string& fontPath, const std::string& noticePath, bool* failed,
                           std::string* reason);

// Draws the glyph rows (`width` pixels, (width + 7) / 8 bytes a row, 16 rows) into
// the 24-bit `image` at (x, y), ink pixels in `colour` (red, green, blue), clipped.
void PlotGlyph(DibImage* image, int x, int y, const std::uint8_t* rows, int width,
               const std::uint8_t colour[3]);

// Draws ASCII `text` with the English font's glyphs into the 24-bit `image` from
// (x, y), 8 pixels a character; other bytes draw as blanks.
void PlotAscii(DibImage* image, int x, int y, const std::string& text,
               const std::vector<std::uint8_t>& eng, const std::uint8_t colour[3]);

// The notice's lines, each after `prefix` (trailing blanks dropped); an empty notice
// as the one line `none`. Returns the lines, each ending in a line feed.
std::string NoticeLines(const std::string& notice, const std::string& prefix, const char* none);

// What the C array and the BDF say when no licence notice was found.
extern const char kNoNotice[];

// Returns whether `name` is a C identifier.
bool IsCName(const std::string& name);

// Returns `bytes` as C source defining const uint8_t NAME[], its comment naming
// `what` ("the font file Han.Fnt") and `maker` ("hanfont export") and holding the
// notice ("*/" and "/*" in it spaced apart so that they neither end nor seem to nest
// the comment).
std::string CArrayText(const std::vector<std::uint8_t>& bytes, const std::string& name,
                       const std::string& what, const std::string& maker,
                       const std::string& notice);
