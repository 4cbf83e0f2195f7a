// The drawing settings: font slot, glyph colours, brush colour, conversion, mode.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hangul/hangul_internal.h"
#include "platform/vcl_controls.h"
#include "tests/hangul/hangul_fixtures.h"
#include "tests/support/test_support.h"

namespace {

using namespace hantest;

// Calls the drawing setters and reads their effect straight from where it lands: module variables
// for slot and mode, the colour table of each canvas's bitmap header for glyph colours, and the
// control's brush. The colour tests need canvases, which exist between OpenHan and CloseHan, so
// they call Open() first; the other tests work on a reset engine. Values out of range are tried
// after valid ones, so that a wrongly accepted one changes something visible.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngine(); }
  void TearDown() override {
    ResetEngine();
    TakeMessageBoxes();
  }
  // Returns void because ASSERT_EQ needs that.
  void Open() {
    WriteFontFiles(1);
    WriteFile("Code.Dat", CodeDatFile());
    ASSERT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  }
  ScopedTempDir dir_;
};

// A colour entry as ints, red first, whereas RGBQUAD itself starts with blue. EntryOf therefore
// copies by field name.
struct Quad {
  int red, green, blue, reserved;
  bool operator==(const Quad& o) const {
    return red == o.red && green == o.green && blue == o.blue && reserved == o.reserved;
  }
};
// gtest prints a Quad through this when a comparison fails. The fields are ints, since bytes would
// be streamed as characters.
std::ostream& operator<<(std::ostream& out, const Quad& q) {
  return out << "(r " << q.red << ", g " << q.green << ", b " << q.blue << ", reserved "
             << q.reserved << ")";
}
Quad EntryOf(const DibImage& canvas, int entry) {
  const RGBQUAD& q = canvas.bitmapInfo->bmiColors[entry];
  return {q.rgbRed, q.rgbGreen, q.rgbBlue, q.rgbReserved};
}

// What SetHanConvert does is shown by drawing (the paragraph test draws a KS
// banner with conversion on as its Johab form draws without).
TEST_F(SettingsTest, DrawMode) {
  struct Case {
    int argument;
    std::uint32_t rop;
  };
  // Any non-zero argument, negative too, selects SRCAND. 0 comes last, so SRCCOPY has to replace a
  // mode set before.
  for (const Case& c : {Case{1, SRCAND}, Case{2, SRCAND}, Case{-1, SRCAND}, Case{0, SRCCOPY}}) {
    SetHanDrawMode(c.argument);
    EXPECT_EQ(GlyphRop, c.rop) << c.argument;
  }
}

TEST_F(SettingsTest, SelectHanFontKeepsToTheBank) {
  SelectHanFont(0);  // before OpenHan: only stored
  EXPECT_EQ(CurrentFontSlot, 0);
  // The highest slot; it stays selected while the loop below tries values outside the bank.
  SelectHanFont(9);
  EXPECT_EQ(CurrentFontSlot, 9);
  for (int slot : {10, -1, 65535}) {
    SelectHanFont(slot);
    EXPECT_EQ(CurrentFontSlot, 9) << slot;
  }
}

// The colours go into the colour table of each canvas's bitmap header, red, green
// and blue only; the canvas's own colour list and logical palette stay.
TEST_F(SettingsTest, ColoursOfBothCanvases) {
  Open();
  std::vector<std::uint8_t> rgbBefore[2], paletteBefore[2];
  DibImage* canvases[2] = {&ConvGlyphCanvas, &PlainGlyphCanvas};
  for (int i = 0; i < 2; ++i) {
    // A marker in the fourth byte shows that the setters write the three colours and not the whole
    // entry.
    for (int entry : {0, 1}) canvases[i]->bitmapInfo->bmiColors[entry].rgbReserved = 0x5A;
    // 256 colours of 3 bytes are 768 bytes.
    rgbBefore[i].assign(&canvases[i]->rgb[0][0], &canvases[i]->rgb[0][0] + 768);
    const auto* palette = reinterpret_cast<const std::uint8_t*>(canvases[i]->logPalette);
    // A LOGPALETTE is 4 bytes of version and count, then 4 bytes an entry: 4 + 256 * 4 = 1028.
    paletteBefore[i].assign(palette, palette + 1028);
  }

  SetHanColor(1);      // (0, 0, 171)
  SetHanBkColor(255);  // white
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "ConvGlyphCanvas" : "PlainGlyphCanvas");
    // Entry 1 holds the glyph colour and entry 0 the background; entry 2 has to stay untouched.
    EXPECT_EQ(EntryOf(*canvases[i], 1), (Quad{0, 0, 171, 0x5A}));
    EXPECT_EQ(EntryOf(*canvases[i], 0), (Quad{255, 255, 255, 0x5A}));
    EXPECT_EQ(EntryOf(*canvases[i], 2), (Quad{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(&canvases[i]->rgb[0][0], &canvases[i]->rgb[0][0] + 768),
              rgbBefore[i]);
    const auto* palette = reinterpret_cast<const std::uint8_t*>(canvases[i]->logPalette);
    EXPECT_EQ(std::vector<std::uint8_t>(palette, palette + 1028), paletteBefore[i]);
  }

  SetHanColor(4);  // (171, 0, 0)
  EXPECT_EQ(EntryOf(ConvGlyphCanvas, 1), (Quad{171, 0, 0, 0x5A}));
  // Indexes outside the palette change nothing.
  for (int index : {256, -1, 100000}) {
    SetHanColor(index);
    SetHanBkColor(index);
  }
  for (DibImage* canvas : canvases) {
    EXPECT_EQ(EntryOf(*canvas, 1), (Quad{171, 0, 0, 0x5A}));
    EXPECT_EQ(EntryOf(*canvas, 0), (Quad{255, 255, 255, 0x5A}));
  }
}

TEST_F(SettingsTest, ColoursWithoutCanvasesDoNothing) {
  SetHanColor(4);  // before OpenHan
  SetHanBkColor(15);
  Open();
  // The colours asked for before OpenHan are not remembered: a new canvas starts with entry 1 all
  // zero.
  EXPECT_EQ(EntryOf(PlainGlyphCanvas, 1), (Quad{0, 0, 0, 0}));
  CloseHan();
  SetHanColor(4);  // after CloseHan
  SetHanBkColor(15);
  for (const DibImage* canvas : {&ConvGlyphCanvas, &PlainGlyphCanvas}) {
    EXPECT_EQ(canvas->width, 0);
    EXPECT_EQ(canvas->bitmapInfo, nullptr);
  }
}

TEST_F(SettingsTest, BrushColour) {
  TImage control(nullptr);
  control.Width = 4;
  control.Height = 4;
  struct Case {
    int index;
    TColor color;
  };
  // TColor keeps red in the lowest byte and blue in the third: colour 4, (171, 0, 0), is 171, and
  // colour 1, (0, 0, 171), is 0xAB0000.
  for (const Case& c : {Case{4, 171}, Case{1, 0xAB0000}, Case{6, 0x0057AB}, Case{255, 0xFFFFFF}}) {
    SetHanBrush(&control, c.index);
    EXPECT_EQ(control.Canvas->Brush->Color, c.color) << c.index;
  }
  for (int index : {256, -1}) SetHanBrush(&control, index);
  EXPECT_EQ(control.Canvas->Brush->Color, 0xFFFFFF);
  // There is no result to compare; the call just has to return when given no control.
  SetHanBrush(nullptr, 4);
}

}  // namespace
