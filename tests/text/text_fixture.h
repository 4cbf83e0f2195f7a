// Shared helpers of the text output tests: a small synthetic font whose glyphs
// show where each character landed, and pixel probes on real image controls.
//
// English glyphs: ink in column 0 of rows 0..13, so every character marks its
// left edge and lines drawn 16 rows apart stay apart. Hangul initial consonants:
// ink in columns 0 and 15 of rows 0..13, so a syllable marks both ends of its 16
// columns; vowels and finals are blank. The code table maps the KS C 5601 bytes
// B0 A1 to the Johab bytes 88 61 (as the real table does), B0 A2 to 00 62 and
// B0 A3 to 41 00 (entries holding a zero byte); every other entry is 0.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hangul/hangul.h"
#include "hangul/hangul_internal.h"
#include "platform/vcl_controls.h"
#include "platform/win32.h"
#include "tests/support/test_support.h"
#include "text/text.h"

constexpr int GLYPH_INK_ROWS = 14;

inline std::string SyntheticHanFont() {
  std::string bytes(HAN_FONT_FILE_SIZE, '\0');
  const int initialGlyphs = 8 * 19;  // the initial consonants come first
  for (int g = 0; g < initialGlyphs; ++g) {
    for (int r = 0; r < GLYPH_INK_ROWS; ++r) {
      bytes[static_cast<std::size_t>(g * 32 + 2 * r)] = static_cast<char>(0x80);
      bytes[static_cast<std::size_t>(g * 32 + 2 * r + 1)] = static_cast<char>(0x01);
    }
  }
  return bytes;
}

inline std::string SyntheticEngFont() {
  std::string bytes(ENG_FONT_FILE_SIZE, '\0');
  for (int g = 0; g < 96; ++g) {
    for (int r = 0; r < GLYPH_INK_ROWS; ++r) {
      bytes[static_cast<std::size_t>(g * 16 + r)] = static_cast<char>(0x80);
    }
  }
  return bytes;
}

inline std::string SyntheticCodeTable() {
  std::string bytes(CODE_TABLE_SIZE, '\0');
  auto entry = [&](int lead, int trail, int outLead, int outTrail) {
    const std::size_t at = 65536 + 2 * static_cast<std::size_t>(lead * 256 + trail - 32768);
    bytes[at] = static_cast<char>(outLead);
    bytes[at + 1] = static_cast<char>(outTrail);
  };
  entry(0x80, 0x00, 0x84, 0x41);  // marks the table as loaded
  entry(0xB0, 0xA1, 0x88, 0x61);
  entry(0xB0, 0xA2, 0x00, 0x62);
  entry(0xB0, 0xA3, 0x41, 0x00);
  return bytes;
}

// Colours of DefaultPalette used by the tests.
constexpr int BLACK_INDEX = 0;
constexpr int DARK_RED_INDEX = 4;  // (171, 0, 0)
constexpr int WHITE_INDEX = 255;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF DARK_RED = RGB(171, 0, 0);

// Opens the library on the synthetic font (or the real data files) in a fresh
// current directory: black ink on white, transparent, no conversion. Closes it
// again afterwards and puts the settings back.
class OpenFonts {
 public:
  explicit OpenFonts(bool realData = false) {
    if (realData) {
      CopyFromRunDir("Han.Fnt");
      CopyFromRunDir("Eng.Fnt");
      CopyFromRunDir("Code.Dat");
    } else {
      WriteFile("Han.Fnt", SyntheticHanFont());
      WriteFile("Eng.Fnt", SyntheticEngFont());
      WriteFile("Code.Dat", SyntheticCodeTable());
    }
    opened_ = OpenHan("Han.Fnt", "Eng.Fnt", "", 0);
    SelectHanFont(0);
    SetHanColor(BLACK_INDEX);
    SetHanBkColor(WHITE_INDEX);
    SetHanDrawMode(1);
    SetHanConvert(0);
  }
  ~OpenFonts() {
    CloseHan();
    SetHanConvert(0);
    SetHanDrawMode(1);
    TakeMessageBoxes();
  }
  OpenFonts(const OpenFonts&) = delete;
  OpenFonts& operator=(const OpenFonts&) = delete;
  int opened() const { return opened_; }

 private:
  ScopedTempDir dir_;
  int opened_ = 0;
};

// An image control of the platform layer, filled with one colour. Pixels are
// read through the GDI layer, as any caller of the library would see them.
class Control {
 public:
  Control(int width, int height, COLORREF fill = WHITE) : image_(nullptr) {
    image_.Width = width;
    image_.Height = height;
    dc_ = image_.Canvas->Handle;  // makes the control's bitmap
    Fill(fill);
  }
  TImage* get() { return &image_; }
  int width() const { return image_.Width; }
  int height() const { return image_.Height; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
  void Fill(COLORREF colour) {
    TBitmap* bitmap = image_.Picture->Bitmap;
    const std::uint32_t xrgb = (std::uint32_t{GetRValue(colour)} << 16) |
                               (std::uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
    for (int y = 0; y < bitmap->Height; ++y) {
      std::uint32_t* row = bitmap->ScanLine(y);
      for (int x = 0; x < bitmap->Width; ++x) row[x] = xrgb;
    }
  }
  // Every pixel that is not `background`, as (x, y) pairs, row by row.
  std::vector<std::pair<int, int>> Marked(COLORREF background = WHITE) const {
    std::vector<std::pair<int, int>> marked;
    for (int y = 0; y < image_.Height; ++y) {
      for (int x = 0; x < image_.Width; ++x) {
        if (At(x, y) != background) marked.emplace_back(x, y);
      }
    }
    return marked;
  }

 private:
  TImage image_;
  HDC dc_ = nullptr;
};

// The bounding box of a set of pixels; empty() when there are none.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
};

inline Box BoundingBox(const std::vector<std::pair<int, int>>& pixels) {
  Box box;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto [x, y] = pixels[i];
    if (i == 0) {
      box = Box{x, y, x, y};
      continue;
    }
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

// A line of text found on a control: its first ink row and its ink columns.
struct FoundLine {
  int y;
  std::vector<int> columns;  // ascending
};

// Groups ink rows (non-background pixels) into runs of adjacent rows; the glyphs
// leave two blank rows at the bottom of each 16-row line, so every run is a line.
inline std::vector<FoundLine> FindLines(const Control& control, COLORREF background = WHITE) {
  std::vector<FoundLine> lines;
  bool inLine = false;
  std::set<int> columns;
  for (int y = 0; y <= control.height(); ++y) {
    bool inked = false;
    if (y < control.height()) {
      for (int x = 0; x < control.width(); ++x) {
        if (control.At(x, y) != background) {
          inked = true;
          columns.insert(x);
        }
      }
    }
    if (inked && !inLine) lines.push_back(FoundLine{y, {}});
    if (!inked && inLine) {
      lines.back().columns.assign(columns.begin(), columns.end());
      columns.clear();
    }
    inLine = inked;
  }
  return lines;
}
