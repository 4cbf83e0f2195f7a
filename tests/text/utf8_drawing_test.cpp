// UTF-8 text into images and on controls, and its width: the pixels must be
// those of the Johab calls for the same text, with the real fonts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/scoped_image.h"
#include "tests/text/text_fixture.h"

namespace {

// A colour the fonts' ink and background are not.
constexpr COLORREF PAPER = RGB(10, 200, 30);

COLORREF PixelOf(Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return RGB(p[2], p[1], p[0]);
}

void FillImage(Image& image, COLORREF colour) {
  for (int y = 0; y < image.d.height; ++y)
    for (int x = 0; x < image.d.width; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
    }
}

// The first pixel where the image and the control differ inside the columns
// [0, width) of both, as text; "" when there is none.
std::string FirstDifference(Image& image, const Control& control, int width) {
  for (int y = 0; y < image.d.height; ++y)
    for (int x = 0; x < width; ++x)
      if (PixelOf(image, x, y) != control.At(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): image " +
               std::to_string(PixelOf(image, x, y)) + ", control " +
               std::to_string(control.At(x, y));
  return "";
}

class Utf8Test : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fonts_.opened(), 1); }
  OpenFonts fonts_{true};
};

// Into a 24-bit image, PutUtf8StringXY gives the pixels DrawHanStringXY gives on
// a control for the Johab form of the text, in both modes and any RGB colour.
// Opaque, the control shows the canvas's 32 columns past the last character; the
// image gets the text's own cells and nothing beyond.
TEST_F(Utf8Test, IntoAnImageAsDrawHanStringXYDrawsTheSameJohabText) {
  const char* const texts[] = {"한글 ABC", "ㄱㅏㅎ똠방각하", "~é?\xF0\x9F\x98\x80x", "\xE2\x82"};
  for (int transparent = 0; transparent < 2; ++transparent) {
    for (const char* text : texts) {
      // Transparent drawing on a control ANDs the canvas in, which leaves the
      // picture alone and shows the ink as it is only for black on white; an
      // image gets the ink colour itself, whatever the colours (see below).
      SetHanDrawMode(transparent);
      if (transparent)
        SetHanColorRgb(0, 0, 0), SetHanBkColorRgb(255, 255, 255);
      else
        SetHanColorRgb(20, 40, 250), SetHanBkColorRgb(250, 240, 5);
      Control control(200, 40, PAPER);
      Image image(200, 40, 24);
      FillImage(image, PAPER);
      DrawHanStringXY(control.get(), 3, 5, Utf8ToJohab(text).c_str());
      PutUtf8StringXY(&image.d, 3, 5, text);
      const int width = 3 + Utf8TextWidth(text);
      EXPECT_EQ(FirstDifference(image, control, width), "") << text << " mode " << transparent;
      EXPECT_FALSE(control.Marked(PAPER).empty()) << text;
      for (int y = 0; y < 40; ++y)
        for (int x = width; x < 200; ++x)
          ASSERT_EQ(PixelOf(image, x, y), PAPER) << text << " at " << x << ", " << y;
    }
  }
}

// Line breaks, control characters and the conversion setting: DrawUtf8StringXY
// draws line by line through DrawHanStringXY, and PutUtf8StringXY the same.
TEST_F(Utf8Test, LineBreaksStartANewLineSixteenPixelsDown) {
  SetHanConvert(1);  // must neither convert the text nor be changed
  const char* text = "A\xEA\xB0\x80\r\nBC\n\n\t\xEA\xB0\x81";  // A가 / BC / (empty) / tab 각
  Control expected(120, 80, PAPER);
  Control drawn(120, 80, PAPER);
  SetHanConvert(0);
  DrawHanStringXY(expected.get(), 4, 2, Utf8ToJohab("A\xEA\xB0\x80").c_str());
  DrawHanStringXY(expected.get(), 4, 18, "BC");
  DrawHanStringXY(expected.get(), 4, 50, Utf8ToJohab(" \xEA\xB0\x81").c_str());
  SetHanConvert(1);
  DrawUtf8StringXY(drawn.get(), 4, 2, text);
  EXPECT_EQ(ConvertMode, 1);
  EXPECT_EQ(drawn.Marked(PAPER), expected.Marked(PAPER));
  EXPECT_FALSE(drawn.Marked(PAPER).empty());

  Image image(120, 80, 24);
  FillImage(image, PAPER);
  PutUtf8StringXY(&image.d, 4, 2, text);
  EXPECT_EQ(FirstDifference(image, drawn, 120), "");

  // The cell form: cell (1, 2) is pixel (8, 32).
  Control cells(120, 80, PAPER);
  Control pixels(120, 80, PAPER);
  DrawUtf8String(cells.get(), 1, 2, "x\n\xEA\xB0\x80");
  DrawUtf8StringXY(pixels.get(), 8, 32, "x\n\xEA\xB0\x80");
  EXPECT_EQ(cells.Marked(PAPER), pixels.Marked(PAPER));
  SetHanConvert(0);
}

// An 8-bit image gets the entries of its own table nearest to the two colours
// and keeps its table; transparent, only the ink changes an image, in the ink
// colour itself.
TEST_F(Utf8Test, AnEightBitImageGetsItsNearestEntries) {
  Image image(40, 16, 8);
  RGBQUAD* table = image.d.bitmapInfo->bmiColors;
  for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{0, 0, 0, 0};
  table[9] = RGBQUAD{0, 0, 200, 0};       // dark red (blue, green, red)
  table[77] = RGBQUAD{250, 250, 250, 0};  // near white
  std::vector<std::uint8_t> before(1024);
  std::memcpy(before.data(), table, 1024);
  SetHanColorRgb(190, 10, 5);
  SetHanBkColorRgb(255, 255, 255);
  for (int transparent = 0; transparent < 2; ++transparent) {
    SetHanDrawMode(transparent);
    image.Fill(3);
    PutUtf8StringXY(&image.d, 0, 0,
                    "\xED\x95\x9C"
                    "A");  // 한A
    int ink = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 40; ++x) {
        const int value = *image.At(x, y);
        const int paper = x < 24 && !transparent ? 77 : 3;
        ASSERT_TRUE(value == 9 || value == paper) << x << ", " << y << ": " << value;
        ASSERT_TRUE(value != 9 || x < 24) << x;
        ink += value == 9;
      }
    EXPECT_GT(ink, 20);
  }
  EXPECT_EQ(std::memcmp(before.data(), table, 1024), 0);

  // In 24 bits the ink is the colour itself, not ANDed with the picture.
  Image deep(16, 16, 24);
  FillImage(deep, PAPER);
  PutUtf8StringXY(&deep.d, 0, 0, "\xEA\xB0\x80");
  int inked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const COLORREF pixel = PixelOf(deep, x, y);
      ASSERT_TRUE(pixel == PAPER || pixel == RGB(190, 10, 5)) << x << ", " << y;
      inked += pixel != PAPER;
    }
  EXPECT_GT(inked, 10);
}

// Clipped at every edge, and harmless on what cannot take text.
TEST_F(Utf8Test, ClipsAtEveryEdgeAndSkipsWhatCannotTakeText) {
  SetHanDrawMode(1);
  const int positions[][2] = {{-12, -7},          {30, 10},           {-100000, 3},
                              {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {2, 2147483600}};
  for (const auto& at : positions) {
    Image image(36, 20, 24);
    Control control(36, 20, PAPER);
    FillImage(image, PAPER);
    PutUtf8StringXY(&image.d, at[0], at[1], "\xEA\xB0\x80\xEA\xB0\x80\nAB");
    DrawUtf8StringXY(control.get(), at[0], at[1], "\xEA\xB0\x80\xEA\xB0\x80\nAB");
    EXPECT_EQ(FirstDifference(image, control, 36), "") << at[0] << "," << at[1];
    if (at[1] == -7 || at[1] == 10) {  // the two places where part of the text shows
      bool inked = false;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 36; ++x) inked = inked || PixelOf(image, x, y) != PAPER;
      EXPECT_TRUE(inked) << at[0] << "," << at[1];
    }
  }
  Image oneBit(32, 16, 1);
  oneBit.Fill(0x5A);
  PutUtf8StringXY(&oneBit.d, 0, 0, "AB");
  PutUtf8Paragraph(&oneBit.d, "AB");
  for (int i = 0; i < oneBit.d.size; ++i) ASSERT_EQ(oneBit.d.pixels[i], 0x5A);
  DibImage empty{};
  PutUtf8StringXY(&empty, 0, 0, "A");
  PutUtf8Paragraph(&empty, "A");
  PutUtf8StringXY(nullptr, 0, 0, "A");
  PutUtf8Paragraph(nullptr, "A");
  Image image(8, 16, 24);
  PutUtf8StringXY(&image.d, 0, 0, nullptr);
  PutUtf8Paragraph(&image.d, nullptr);
  DrawUtf8StringXY(nullptr, 0, 0, "A");
  DrawUtf8String(nullptr, INT_MAX, INT_MAX, "A");
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST(Utf8Width, CountsEightASingleByteAndSixteenASyllableOrJamoOfTheWidestLine) {
  struct Case {
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"", 0},
      {"ABC", 24},
      {"\xED\x95\x9C\xEA\xB8\x80 ABC", 64},  // 한글 ABC
      {"\xE3\x84\xB1\xE3\x85\x8F", 32},      // ㄱㅏ
      {"\xC3\xA9\xF0\x9F\x98\x80", 16},      // é and an emoji: a placeholder each
      {"\xE2\x82", 8},                       // a sequence cut short: one placeholder
      {"AB\nABCD\r\nA", 32},                 // the widest line
      {"\n\n", 0},
      {"\t\x1B", 16},  // control characters take a cell
      // A byte-order mark draws nothing at the very start, and elsewhere a placeholder.
      {"\xEF\xBB\xBF"
       "AB\xEF\xBB\xBF",
       24},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8TextWidth(c.text), c.width) << c.text;
  EXPECT_EQ(Utf8TextWidth(nullptr), 0);
}

// The paragraph of DrawHanParagraph, into an image, for texts of any length.
TEST_F(Utf8Test, ParagraphIsDrawHanParagraphsLayoutWithoutItsLimits) {
  const char* short_ = "\xED\x95\x9C\xEA\xB8\x80  paragraph, centred over several lines of text";
  Control control(120, 100, PAPER);
  Image image(120, 100, 24);
  FillImage(image, PAPER);
  DrawHanParagraph(control.get(), Utf8ToJohab(short_).c_str());
  PutUtf8Paragraph(&image.d, short_);
  EXPECT_GE(FindLines(control, PAPER).size(), 3u);
  EXPECT_EQ(FirstDifference(image, control, 120), "");

  // Control characters, line breaks included, are laid out as one blank each.
  Control blanks(64, 64, PAPER);
  Image controls(64, 64, 24);
  FillImage(controls, PAPER);
  DrawHanParagraph(blanks.get(), "ab  cd efghij");
  PutUtf8Paragraph(&controls.d, "ab\r\ncd\tefghij");
  EXPECT_EQ(FirstDifference(controls, blanks, 64), "");

  // 600 bytes on lines of 5 cells: DrawHanParagraph stops at byte 255, the
  // UTF-8 paragraph lays out all 120 lines.
  const std::string text(600, 'x');
  Control limited(64, 2000, PAPER);
  DrawHanParagraph(limited.get(), text.c_str());
  Image whole(64, 2000, 24);
  FillImage(whole, PAPER);
  PutUtf8Paragraph(&whole.d, text.c_str());
  std::vector<int> rows;
  for (int y = 0; y < 2000; ++y)
    for (int x = 0; x < 64; ++x)
      if (PixelOf(whole, x, y) != PAPER) {
        rows.push_back(y);
        break;
      }
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ((rows.back() - rows.front()) / 16 + 1, 120);
  EXPECT_LT(FindLines(limited, PAPER).size(), 60u);
}

TEST_F(Utf8Test, RgbSettersTakeAnyColourAndIgnoreComponentsOutOfRange) {
  SetHanColorRgb(1, 2, 3);
  SetHanBkColorRgb(4, 5, 6);
  const int bad[][3] = {{-1, 0, 0}, {0, 256, 0}, {0, 0, 1000}};
  for (const auto& c : bad) {
    SetHanColorRgb(c[0], c[1], c[2]);
    SetHanBkColorRgb(c[0], c[1], c[2]);
  }
  for (const DibImage* canvas : {&PlainGlyphCanvas, &ConvGlyphCanvas}) {
    const RGBQUAD ink = canvas->bitmapInfo->bmiColors[1];
    const RGBQUAD paper = canvas->bitmapInfo->bmiColors[0];
    EXPECT_EQ(RGB(ink.rgbRed, ink.rgbGreen, ink.rgbBlue), RGB(1, 2, 3));
    EXPECT_EQ(RGB(paper.rgbRed, paper.rgbGreen, paper.rgbBlue), RGB(4, 5, 6));
  }
  SetHanColor(DARK_RED_INDEX);  // the palette setters go on working over them
  EXPECT_EQ(PlainGlyphCanvas.bitmapInfo->bmiColors[1].rgbRed, 171);
}

}  // namespace
