// The VCL stand-in: ownership of components, the image control's bitmap behind
// its canvas, the repaint request, the picture and the brush.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gdi_bitmap.h"
#include "platform/vcl_controls.h"
#include "platform/win32.h"

namespace {

// Counts its own destructions, to see who deletes whom.
class Counted : public TComponent {
 public:
  Counted(TComponent* owner, int* deaths) : TComponent(owner), deaths_(deaths) {}
  ~Counted() override { ++*deaths_; }

 private:
  int* deaths_;
};

TEST(TComponent, OwnerDeletesWhatItOwnsAndForgetsWhatWentEarlier) {
  int deaths = 0;
  auto* owner = new Counted(nullptr, &deaths);
  auto* first = new Counted(owner, &deaths);
  auto* second = new Counted(owner, &deaths);
  new Counted(first, &deaths);  // owned by an owned one
  first->Name = "First";
  second->Name = "Second";
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), second);
  EXPECT_EQ(owner->Components(2), nullptr);
  EXPECT_EQ(owner->FindComponent("Second"), second);
  EXPECT_EQ(owner->FindComponent("second"), nullptr);
  EXPECT_EQ(second->Owner, owner);

  delete second;  // early: leaves its owner's list
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->FindComponent("Second"), nullptr);
  delete owner;  // the owner, the first and the first's own
  EXPECT_EQ(deaths, 4);
}

TEST(TImage, CanvasMakesAWhiteBitmapOfTheControlsSizeThatKeepsIt) {
  TImage image(nullptr);
  image.Width = 40;
  image.Height = 30;
  EXPECT_EQ(image.Picture->Graphic, nullptr);  // empty at start
  EXPECT_EQ(image.Picture->Bitmap, nullptr);   // and reading it makes nothing
  image.Width = 41;                            // the size at the first Canvas use counts

  HDC dc = image.Canvas->Handle;
  TBitmap* bitmap = image.Picture->Bitmap;
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width, 41);
  EXPECT_EQ(bitmap->Height, 30);
  EXPECT_EQ(BitmapDCWidth(dc), 41);
  EXPECT_EQ(bitmap->ScanLine(29)[40], 0xFFFFFFu);  // white
  EXPECT_EQ(bitmap->ScanLine(30), nullptr);

  image.Width = 100;
  image.Height = 100;
  EXPECT_EQ(image.Canvas->Handle, dc);
  EXPECT_EQ(image.Picture->Bitmap, bitmap);
  EXPECT_EQ(BitmapDCWidth(image.Canvas->Handle), 41);
  EXPECT_EQ(GetPixel(image.Canvas->Handle, 50, 50), CLR_INVALID);
}

TEST(TImage, ControlWithoutSizeGetsAnEmptyBitmap) {
  for (int size : {0, -5}) {
    TImage image(nullptr);
    image.Width = size;
    image.Height = 16;
    HDC dc = image.Canvas->Handle;
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(image.Picture->Bitmap->Width, 0);
    EXPECT_EQ(image.Picture->Bitmap->Height, 0);
    EXPECT_EQ(image.Picture->Bitmap->ScanLine(0), nullptr);
    EXPECT_TRUE(SetPixelV(dc, 0, 0, 0));  // clipped away, as on Win32
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 8, dc, 0, 0, 8, 8, SRCCOPY));
  }
}

// `image->Picture = image->Picture` is the repaint request: the control is
// invalidated once, the picture keeps its pixels, and drawing goes on into it.
TEST(TImage, AssigningThePictureItselfRequestsARepaint) {
  TImage image(nullptr);
  EXPECT_FALSE(image.TakeRepaintRequest());
  image.Picture = image.Picture;  // while empty: a request all the same
  EXPECT_TRUE(image.TakeRepaintRequest());
  EXPECT_FALSE(image.TakeRepaintRequest());
  EXPECT_EQ(image.Picture->Graphic, nullptr);

  image.Width = 8;
  image.Height = 4;
  SetPixelV(image.Canvas->Handle, 3, 2, RGB(1, 2, 3));
  image.TakeRepaintRequest();  // the bitmap's making counts as a change too
  image.Canvas->Brush->Color = clRed;

  image.Picture = image.Picture;
  EXPECT_TRUE(image.TakeRepaintRequest());
  TBitmap* bitmap = image.Picture->Bitmap;
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width, 8);
  EXPECT_EQ(bitmap->ScanLine(2)[3], 0x010203u);
  EXPECT_EQ(image.Canvas->Brush->Color, clRed);
  SetPixelV(image.Canvas->Handle, 0, 0, RGB(4, 5, 6));
  EXPECT_EQ(image.Picture->Bitmap->ScanLine(0)[0], 0x040506u);
  EXPECT_FALSE(image.TakeRepaintRequest());  // drawing through the handle requests nothing
  image.Invalidate();
  EXPECT_TRUE(image.TakeRepaintRequest());
}

TEST(TImage, AssigningAnotherPictureCopiesIt) {
  TImage from(nullptr), to(nullptr);
  from.Width = 3;
  from.Height = 2;
  SetPixelV(from.Canvas->Handle, 2, 1, RGB(7, 8, 9));
  to.Picture = from.Picture;
  EXPECT_TRUE(to.TakeRepaintRequest());
  ASSERT_NE(to.Picture->Bitmap, nullptr);
  EXPECT_NE(to.Picture->Bitmap, from.Picture->Bitmap);
  EXPECT_EQ(to.Picture->Bitmap->ScanLine(1)[2], 0x070809u);
  SetPixelV(to.Canvas->Handle, 2, 1, 0);
  EXPECT_EQ(from.Picture->Bitmap->ScanLine(1)[2], 0x070809u);

  TPicture empty;
  to.Picture = &empty;
  EXPECT_EQ(to.Picture->Graphic, nullptr);
}

// The canvas's brush is the pattern of the raster operations that use one.
TEST(TCanvas, BrushColourReachesTheDeviceContext) {
  TImage image(nullptr);
  image.Width = 2;
  image.Height = 2;
  EXPECT_EQ(image.Canvas->Brush->Color, clWhite);
  image.Canvas->Brush->Color = 171;  // dark red, 0x00BBGGRR
  HDC dc = image.Canvas->Handle;
  EXPECT_EQ(GetDCBrushColor(dc), 171u);
  EXPECT_TRUE(StretchBlt(dc, 0, 0, 2, 2, nullptr, 0, 0, 0, 0, PATCOPY));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(171, 0, 0));
}

}  // namespace
