// Drawing before the library was ever opened: no glyph canvases, no fonts, no
// code table. A program of its own, so that nothing has opened the library yet.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/text/text_fixture.h"

namespace {

TEST(Unopened, DrawingOperationsDrawNothing) {
  ASSERT_FALSE(ImageHoldsPixels(&PlainGlyphCanvas));
  ASSERT_FALSE(ImageHoldsPixels(&ConvGlyphCanvas));
  for (int mode : {0, 1}) {
    SetHanDrawMode(0);  // opaque: a drawn box would show even with blank glyphs
    SetHanConvert(mode);
    Control control(96, 64);
    char cell[3] = {'\xB0', '\xA1', 0};
    DrawHanChar(control.get(), 0, 0, cell);
    DrawHanCharXY(control.get(), 8, 8, cell);
    DrawHanString(control.get(), 0, 1,
                  "A\xB0\xA1"
                  "B");
    DrawHanParagraph(control.get(), "ABC");
    EXPECT_TRUE(control.Marked().empty()) << mode;
    EXPECT_EQ(std::string(cell), "\xB0\xA1") << mode;
  }
  SetHanConvert(0);

  // Into a picture: the font bank is blank, so nothing shows, and nothing breaks.
  DibImage picture{};
  ASSERT_EQ(CreateImage(&picture, 32, 16, 8), 1);
  std::memset(picture.pixels, 9, static_cast<std::size_t>(picture.size));
  PutHanCharXY(&picture, 0, 0, "A");
  PutHanCharXY(&picture, 8, 0, "\x88\x61");
  for (int i = 0; i < picture.size; ++i) ASSERT_EQ(picture.pixels[i], 9) << i;
  FreeImage(&picture);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

}  // namespace
