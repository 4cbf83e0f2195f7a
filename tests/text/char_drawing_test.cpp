// Characters and strings drawn on real image controls and into DibImages, looked
// at pixel by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/text/text_fixture.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);

// Marks the conversion canvas with its own ink colour, so that a drawing shows
// which canvas it came from.
void TagConvCanvas() {
  RGBQUAD& ink = ConvGlyphCanvas.bitmapInfo->bmiColors[1];
  ink.rgbRed = 255;
  ink.rgbGreen = 0;
  ink.rgbBlue = 0;
}

// An image of the given depth with every pixel byte set to `fill`.
struct Picture {
  DibImage image{};
  Picture(int width, int height, int bpp, std::uint8_t fill = 3) {
    EXPECT_EQ(CreateImage(&image, width, height, bpp), 1);
    std::memset(image.pixels, fill, static_cast<std::size_t>(image.size));
  }
  ~Picture() { FreeImage(&image); }
  std::vector<std::uint8_t> Pixels() const {
    return std::vector<std::uint8_t>(image.pixels, image.pixels + image.size);
  }
  std::vector<std::uint8_t> Table() const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.bitmapInfo->bmiColors);
    return std::vector<std::uint8_t>(bytes, bytes + 1024);
  }
  const std::uint8_t* At(int x, int y) const {
    return image.pixels + y * image.stride + x * (image.bpp / 8);
  }
};

// The pixels of `after` that differ from `before` (same size), as a box.
Box ChangedBox(const Picture& picture, const std::vector<std::uint8_t>& before) {
  std::vector<std::pair<int, int>> changed;
  const int bytes = picture.image.bpp / 8;
  for (int y = 0; y < picture.image.height; ++y) {
    for (int x = 0; x < picture.image.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * picture.image.stride + x * bytes);
      if (std::memcmp(picture.image.pixels + at, before.data() + at, bytes) != 0) {
        changed.emplace_back(x, y);
      }
    }
  }
  return BoundingBox(changed);
}

TEST(DrawHanString, EmptyAndNullDrawNothing) {
  OpenFonts fonts;
  SetHanDrawMode(0);  // opaque: any call that drew would paint a box
  SetHanBkColor(DARK_RED_INDEX);
  Control control(64, 32);
  char cell[3] = {'A', 0, 0};
  DrawHanString(control.get(), 0, 0, "");
  DrawHanStringXY(control.get(), 0, 0, nullptr);
  DrawHanStringXY(nullptr, 0, 0, "AB");
  DrawHanCharXY(nullptr, 0, 0, cell);
  DrawHanCharXY(control.get(), 0, 0, nullptr);
  EXPECT_TRUE(control.Marked().empty());
}

TEST(DrawHanString, CellPositionAndAdvance) {
  OpenFonts fonts;
  Control control(64, 64);
  // A, the Johab syllable 88 61, B from column 1, row 2: left edges at 8, 16
  // (the syllable's columns 0 and 15) and 32.
  DrawHanString(control.get(), 1, 2,
                "A\x88\x61"
                "B");
  const std::vector<FoundLine> lines = FindLines(control);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].y, 32);
  EXPECT_EQ(lines[0].columns, (std::vector<int>{8, 16, 31, 32}));
}

TEST(DrawHanString, OpaqueBoxCoversThirtyTwoPixelsPastTheLastStart) {
  OpenFonts fonts;
  SetHanDrawMode(0);
  SetHanBkColor(DARK_RED_INDEX);
  for (int n : {1, 2, 5}) {
    Control control(96, 40);
    DrawHanStringXY(control.get(), 5, 10, std::string(static_cast<std::size_t>(n), 'A').c_str());
    const std::vector<std::pair<int, int>> marked = control.Marked();
    const Box box = BoundingBox(marked);
    EXPECT_EQ(box.left, 5) << n;
    EXPECT_EQ(box.right, 5 + 8 * n + 23) << n;
    EXPECT_EQ(box.top, 10) << n;
    EXPECT_EQ(box.bottom, 25) << n;
    EXPECT_EQ(marked.size(), static_cast<std::size_t>((8 * n + 24) * 16)) << n;
    EXPECT_EQ(control.At(5 + 8 * n + 23, 25), DARK_RED) << n;  // the box ends in background
  }
}

TEST(DrawHanChar, ConvertsOnlyDoubleByteCharactersWhileModeIsOne) {
  OpenFonts fonts;
  TagConvCanvas();
  struct Case {
    int mode;
    std::uint8_t lead, trail;          // the cell given
    std::uint8_t wantLead, wantTrail;  // the cell afterwards
    COLORREF ink;                      // colour of every drawn pixel; WHITE: none drawn
    bool glyph;                        // the font has a glyph for it: ink must show
  } cases[] = {
      {1, 0xB0, 0xA1, 0x88, 0x61, RED, true},     // converted, drawn from the conversion canvas
      {0, 0xB0, 0xA1, 0xB0, 0xA1, BLACK, true},   // composed as it is
      {2, 0xB0, 0xA1, 0xB0, 0xA1, BLACK, true},   // only 1 means on
      {1, 'A', 0, 'A', 0, BLACK, true},           // single-byte: never converted
      {1, 0xB0, 0, 0xB0, 0, BLACK, false},        // lone lead: single-byte code 176, plain
      {1, 0xB0, 0xA2, 0x00, 0xA2, WHITE, false},  // entry 00 62: only its zero is copied
      {1, 0xB0, 0xA3, 'A', 0x00, RED, true},      // entry 41 00: the letter A, converted
  };
  for (const Case& c : cases) {
    SetHanConvert(c.mode);
    Control control(48, 48);
    char cell[5] = {static_cast<char>(c.lead), static_cast<char>(c.trail), 0, 'X', 'Y'};
    DrawHanChar(control.get(), 1, 1, cell);
    const std::string label =
        std::to_string(c.mode) + "/" + std::to_string(c.lead) + "," + std::to_string(c.trail);
    EXPECT_EQ(static_cast<std::uint8_t>(cell[0]), c.wantLead) << label;
    EXPECT_EQ(static_cast<std::uint8_t>(cell[1]), c.wantTrail) << label;
    EXPECT_EQ(std::string(cell + 2, 3), std::string("\0XY", 3)) << label;
    const std::vector<std::pair<int, int>> marked = control.Marked();
    if (c.ink == WHITE) {
      EXPECT_TRUE(marked.empty()) << label;
      continue;
    }
    if (!c.glyph && marked.empty()) continue;
    ASSERT_FALSE(marked.empty()) << label;
    if (c.glyph) {
      EXPECT_EQ(BoundingBox(marked).left, 8) << label;
      EXPECT_EQ(BoundingBox(marked).top, 16) << label;
    }
    for (const auto& [x, y] : marked) EXPECT_EQ(control.At(x, y), c.ink) << label;
  }
}

TEST(DrawHanString, ConvertsThroughAPrivateCellAndStopsAtALoneLeadByte) {
  OpenFonts fonts;
  TagConvCanvas();
  SetHanConvert(1);
  Control control(64, 32);
  const char text[] = "\xB0\xA1";
  DrawHanStringXY(control.get(), 0, 0, text);
  EXPECT_EQ(std::string(text), "\xB0\xA1");  // the caller's string is not rewritten
  EXPECT_EQ(control.At(0, 0), RED);
  EXPECT_EQ(control.At(15, 0), RED);

  // "A" and a lead byte right before the terminator, in a buffer of exactly
  // three bytes: the lead is drawn as (lead, 0), plainly, and nothing after the
  // terminator is read.
  control.Fill(WHITE);
  std::unique_ptr<char[]> tail(new char[3]{'A', '\xB0', '\0'});
  DrawHanStringXY(control.get(), 0, 0, tail.get());
  const std::vector<std::pair<int, int>> marked = control.Marked();
  ASSERT_FALSE(marked.empty());
  for (const auto& [x, y] : marked) {
    EXPECT_EQ(control.At(x, y), BLACK) << x << "," << y;
    EXPECT_LT(x, 16) << y;
  }
}

// A background of many colours, so that what ANDs onto it shows.
void FillMixed(Control& control) {
  TBitmap* bitmap = control.get()->Picture->Bitmap;
  for (int y = 0; y < bitmap->Height; ++y) {
    std::uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width; ++x)
      row[x] = (static_cast<std::uint32_t>(x) * 0x00030507u ^ static_cast<std::uint32_t>(y) << 9) &
               0x00FFFFFFu;
  }
}

// A string draws what its characters drawn one by one with DrawHanCharXY (each
// canvas whole, through PutImage) draw, however it is drawn: opaque and
// transparent, over white and over another colour, inside the control and
// clipped at each edge, with letters, syllables with and without a final,
// controls, a lone lead byte and a slot whose blocks hold ink right of their
// cells (written by hand: the font files never give that).
TEST(DrawHanString, SameColoursAsItsCharactersOneByOne) {
  OpenFonts fonts;
  std::uint8_t* slot = FontBank[0].bytes;
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int at = 0; at < HAN_PART_SIZE + ENG_PART_SIZE; at += 4) {
    if (at >= 22016 && at < ENG_BIT_OFFSET) continue;  // the byte planes, unused here
    if (at >= ENG_BYTE_OFFSET) break;
    slot[at] = static_cast<std::uint8_t>(next());
    slot[at + 1] = static_cast<std::uint8_t>(next());
  }
  slot[ENG_BIT_OFFSET + ('Z' - 32) * 64 + 4 * 7 + 2] = 0x81;   // ink right of Z's cell
  slot[JamoRegions[JAMO_VOWEL].bitOffset + 4 * 3 + 3] = 0x10;  // and of a vowel's
  const char* const texts[] = {
      "Ab\x88\x61 \x8b\xa1Z~\x01\x7f\x88\x62\xd0\x65?\x84\x41\xa4\x56",
      "\x88\x61\x88\x61x\x88",  // ends in a lone lead byte
      "XYZ\xb0\xa1\xb0\xa2\xc5\xa5\x95\xb1 12",
  };
  const struct { int x, y; } places[] = {{0, 0}, {-3, 5}, {-17, 16}, {47, 2}, {4, 37}, {6, -9}};
  for (int transparent : {1, 0}) {
    for (int background : {WHITE_INDEX, DARK_RED_INDEX}) {
      SetHanDrawMode(transparent);
      SetHanBkColor(background);
      for (const char* text : texts) {
        for (const auto& place : places) {
          SCOPED_TRACE(testing::Message()
                       << "transparent " << transparent << ", background " << background << ", at "
                       << place.x << "," << place.y << ", text " << text);
          Control string(96, 48);
          Control one(96, 48);
          FillMixed(string);
          FillMixed(one);
          DrawHanStringXY(string.get(), place.x, place.y, text);
          int x = place.x;
          for (std::size_t i = 0; text[i] != 0;
               x += text[i] & 0x80 ? 16 : 8, i += text[i] & 0x80 && text[i + 1] != 0 ? 2 : 1) {
            char cell[3] = {text[i], text[i] & 0x80 ? text[i + 1] : '\0', 0};
            DrawHanCharXY(one.get(), x, place.y, cell);
            if (cell[1] == 0 && (text[i] & 0x80)) break;
          }
          for (int py = 0; py < 48; ++py)
            for (int px = 0; px < 96; ++px)
              ASSERT_EQ(string.At(px, py), one.At(px, py)) << px << "," << py;
        }
      }
    }
  }
}

TEST(DrawHanChar, ClippedByTheControl) {
  OpenFonts fonts;
  SetHanDrawMode(0);
  SetHanBkColor(DARK_RED_INDEX);
  struct Case {
    int x, y;
    Box want;
  } cases[] = {
      {-10, -5, {0, 0, 21, 10}}, {30, 12, {30, 12, 39, 19}}, {-32, 0, {}}, {40, 0, {}}, {0, 20, {}},
      {INT_MIN, INT_MIN, {}},
  };
  for (const Case& c : cases) {
    Control control(40, 20);
    char cell[3] = {'A', 0, 0};
    DrawHanCharXY(control.get(), c.x, c.y, cell);
    const Box box = BoundingBox(control.Marked());
    EXPECT_EQ(box.empty(), c.want.empty()) << c.x << "," << c.y;
    if (c.want.empty()) continue;
    EXPECT_EQ(box.left, c.want.left) << c.x << "," << c.y;
    EXPECT_EQ(box.top, c.want.top) << c.x << "," << c.y;
    EXPECT_EQ(box.right, c.want.right) << c.x << "," << c.y;
    EXPECT_EQ(box.bottom, c.want.bottom) << c.x << "," << c.y;
  }
}

TEST(DrawHanChar, DrawsNothingAfterCloseHan) {
  OpenFonts fonts;
  CloseHan();
  SetHanDrawMode(0);
  for (int mode : {0, 1}) {
    SetHanConvert(mode);
    Control control(64, 32);
    char cell[3] = {'\xB0', '\xA1', 0};
    DrawHanChar(control.get(), 0, 0, cell);
    DrawHanString(control.get(), 0, 1, "A\xB0\xA1");
    EXPECT_TRUE(control.Marked().empty()) << mode;
    EXPECT_EQ(std::string(cell), "\xB0\xA1") << mode;
  }
}

TEST(PutHanCharXY, WidthByBytePair) {
  OpenFonts fonts;
  struct Case {
    std::uint8_t lead, trail;
    int maxWidth;  // 0: nothing drawn
    bool exact;    // the glyph's ink spans the whole width
  } cases[] = {
      {0, 65, 0, false},   // trail without a lead
      {176, 0, 0, false},  // lead without a trail
      {65, 66, 16, true},  // any two non-zero bytes: composed as Johab
      {0, 0, 8, false},    // code 0, single-byte: at most one cell
      {'A', 0, 8, false},  // the letter's ink is its column 0
  };
  for (const Case& c : cases) {
    Picture picture(48, 32, 8, 7);
    const std::vector<std::uint8_t> before = picture.Pixels();
    const char cell[3] = {static_cast<char>(c.lead), static_cast<char>(c.trail), 0};
    PutHanCharXY(&picture.image, 8, 8, cell);
    const Box box = ChangedBox(picture, before);
    const std::string label = std::to_string(c.lead) + "," + std::to_string(c.trail);
    if (c.maxWidth == 0) {
      EXPECT_TRUE(box.empty()) << label;
      continue;
    }
    // A blank glyph is an acceptable composition of code 0; every other pair here
    // has ink in the synthetic font and must show it.
    if (box.empty() && c.lead == 0) continue;
    ASSERT_FALSE(box.empty()) << label;
    EXPECT_GE(box.left, 8) << label;
    EXPECT_LE(box.right, 8 + c.maxWidth - 1) << label;
    EXPECT_GE(box.top, 8) << label;
    EXPECT_LE(box.bottom, 23) << label;
    if (c.exact) {
      EXPECT_EQ(box.right - box.left + 1, c.maxWidth) << label;
    }
  }
}

TEST(PutHanCharXY, InkInTheNearestColourOfTheTargetsOwnTable) {
  OpenFonts fonts;
  struct Case {
    int inkIndex;
    std::vector<std::pair<int, RGBQUAD>> entries;  // set over an all-green table
    std::uint8_t want;
  } cases[] = {
      {DARK_RED_INDEX, {{50, {0, 0, 160, 0}}, {60, {2, 0, 171, 0}}}, 60},
      {DARK_RED_INDEX, {{80, {0, 0, 171, 0}}, {70, {0, 0, 171, 0}}}, 70},  // tie: lowest
      {WHITE_INDEX, {{9, {250, 250, 250, 0}}, {200, {0, 0, 0, 0}}}, 9},
  };
  for (const Case& c : cases) {
    SetHanColor(c.inkIndex);
    Picture picture(40, 20, 8, 3);
    RGBQUAD* table = picture.image.bitmapInfo->bmiColors;
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{0, 200, 0, 0};
    for (const auto& [index, colour] : c.entries) table[index] = colour;
    const std::vector<std::uint8_t> tableBefore = picture.Table();
    PutHanCharXY(&picture.image, 4, 2, "A");
    int inked = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        const std::uint8_t value = *picture.At(x, y);
        const bool ink = x == 4 && y >= 2 && y < 2 + GLYPH_INK_ROWS;
        EXPECT_EQ(value, ink ? c.want : 3) << c.inkIndex << " at " << x << "," << y;
        inked += value == c.want;
      }
    }
    EXPECT_EQ(inked, GLYPH_INK_ROWS);
    EXPECT_EQ(picture.Table(), tableBefore) << c.inkIndex;
  }
  SetHanColor(BLACK_INDEX);
}

TEST(PutHanCharXY, InkColourItselfIn24BitImages) {
  OpenFonts fonts;
  SetHanColor(DARK_RED_INDEX);
  Picture picture(40, 20, 24, 0x55);
  const std::vector<std::uint8_t> tableBefore = picture.Table();
  PutHanCharXY(&picture.image, 10, 3, "\x88\x61");
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool ink = (x == 10 || x == 25) && y >= 3 && y < 3 + GLYPH_INK_ROWS;
      const std::vector<std::uint8_t> want =
          ink ? std::vector<std::uint8_t>{0, 0, 171} : std::vector<std::uint8_t>{0x55, 0x55, 0x55};
      EXPECT_EQ(std::vector<std::uint8_t>(picture.At(x, y), picture.At(x, y) + 3), want)
          << x << "," << y;
    }
  }
  EXPECT_EQ(picture.Table(), tableBefore);
  SetHanColor(BLACK_INDEX);

  // Without glyph canvases there is no ink colour to read: black.
  CloseHan();
  Picture plain(20, 20, 24, 0x55);
  PutHanCharXY(&plain.image, 0, 0, "A");
  EXPECT_EQ(std::vector<std::uint8_t>(plain.At(0, 0), plain.At(0, 0) + 3),
            (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_EQ(*plain.At(1, 0), 0x55);
}

TEST(PutHanCharXY, ClippedAtEveryEdge) {
  OpenFonts fonts;
  SetHanColor(DARK_RED_INDEX);
  for (int bpp : {8, 24}) {
    for (const char* character : {"A", "\x88\x61"}) {
      // What the character looks like, drawn well inside a larger picture.
      Picture reference(80, 80, bpp, 0);
      PutHanCharXY(&reference.image, 32, 32, character);
      const int positions[][2] = {{-8, -8},    {-15, 0}, {0, -13},           {10, 5},
                                  {4, 10},     {17, 16}, {-16, 0},           {18, 0},
                                  {0, 17},     {0, -16}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
                                  {INT_MIN, 0}};
      for (const auto& p : positions) {
        // 18 x 17 pixels: 8-bit rows carry two bytes of padding.
        Picture picture(18, 17, bpp, 0);
        std::vector<std::uint8_t> want = picture.Pixels();
        const int bytes = bpp / 8;
        for (int y = 0; y < 17; ++y) {
          for (int x = 0; x < 18; ++x) {
            const long long rx = 32LL + x - p[0];
            const long long ry = 32LL + y - p[1];
            if (rx < 0 || rx >= 80 || ry < 0 || ry >= 80) continue;
            std::memcpy(want.data() + y * picture.image.stride + x * bytes,
                        reference.At(static_cast<int>(rx), static_cast<int>(ry)), bytes);
          }
        }
        PutHanCharXY(&picture.image, p[0], p[1], character);
        EXPECT_EQ(picture.Pixels(), want) << bpp << " bits at " << p[0] << "," << p[1];
      }
    }
  }
  SetHanColor(BLACK_INDEX);
}

TEST(PutHanCharXY, OneBitAndEmptyTargetsReceiveNothing) {
  OpenFonts fonts;
  Picture oneBit(32, 16, 1, 0x5A);
  const std::vector<std::uint8_t> pixels = oneBit.Pixels();
  const std::vector<std::uint8_t> table = oneBit.Table();
  PutHanChar(&oneBit.image, 0, 0, "A");
  PutHanChar(&oneBit.image, 1, 0, "\x88\x61");
  EXPECT_EQ(oneBit.Pixels(), pixels);
  EXPECT_EQ(oneBit.Table(), table);

  DibImage empty{};
  PutHanCharXY(&empty, 0, 0, "A");
  PutHanCharXY(nullptr, 0, 0, "A");
  Picture picture(16, 16, 8);
  const std::vector<std::uint8_t> before = picture.Pixels();
  PutHanCharXY(&picture.image, 0, 0, nullptr);
  EXPECT_EQ(picture.Pixels(), before);
}

TEST(PutHanCharXY, TemporaryImageThatCannotBeMadeDrawsNothing) {
  OpenFonts fonts;
  Picture picture(32, 16, 8);
  const std::vector<std::uint8_t> before = picture.Pixels();
  const std::size_t liveBlocks = PlatformLiveMemoryBlocks();
  for (long nth : {1, 2}) {
    TakeMessageBoxes();
    PlatformFailAllocation(nth);
    PutHanChar(&picture.image, 1, 0, "A");
    PlatformFailAllocation(0);
    const std::vector<CapturedMessageBox> boxes = TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << nth;
    EXPECT_EQ(boxes[0].caption, Cp949("알림")) << nth;
    EXPECT_EQ(picture.Pixels(), before) << nth;
    EXPECT_EQ(PlatformLiveMemoryBlocks(), liveBlocks) << nth;
  }
  PutHanChar(&picture.image, 1, 0, "A");  // and with memory, it draws
  EXPECT_NE(picture.Pixels(), before);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), liveBlocks);
}

}  // namespace
