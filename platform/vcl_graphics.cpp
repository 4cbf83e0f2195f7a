// The VCL's canvas, bitmap and picture over our bitmap device contexts.
#include "platform/vcl_graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi_bitmap.h"

// ---------------------------------------------------------------------------
// TCanvas
// ---------------------------------------------------------------------------

TCanvas::TCanvas(HDC dc) : Handle(this), Brush(&brush_), dc_(dc) {}

HDC TCanvas::GetHandle(TCanvas* canvas) {
  // The brush is a plain field: hand its colour to the context whenever the
  // context is asked for, which every drawing caller does first.
  if (canvas->dc_ != nullptr)
    SetDCBrushColor(canvas->dc_, static_cast<COLORREF>(canvas->brush_.Color));
  return canvas->dc_;
}

// ---------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------

namespace {

// A bitmap that cannot be had becomes an empty one; an empty one may still fail
// (no memory for the context itself) and is then left without a context.
HDC MakeContext(int width, int height) {
  HDC dc = CreateBitmapDC(width, height, RGB(255, 255, 255));
  return dc != nullptr ? dc : CreateBitmapDC(0, 0, RGB(255, 255, 255));
}

}  // namespace

TBitmap::TBitmap(int width, int height) : TBitmap(MakeContext(width, height)) {}

TBitmap::TBitmap(HDC dc)
    : TGraphic(BitmapDCWidth(dc), BitmapDCHeight(dc)), Canvas(&canvas_), dc_(dc), canvas_(dc) {}

TBitmap::~TBitmap() { DeleteBitmapDC(dc_); }

std::uint32_t* TBitmap::ScanLine(int row) const { return BitmapDCRow(dc_, row); }

TGraphic* TBitmap::Copy() const {
  auto* copy = new TBitmap(Width, Height);
  if (copy->Width == Width && copy->Height == Height && Width > 0 && Height > 0) {
    std::memcpy(copy->ScanLine(0), ScanLine(0),
                static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  }
  copy->canvas_.Brush->Color = canvas_.Brush->Color;
  return copy;
}

TGraphic* TBitmap::Release() {
  // The new bitmap adopts the context, with its pixels, palette and stretch mode;
  // this one keeps an empty context so that it stays valid until deleted.
  HDC empty = CreateBitmapDC(0, 0, RGB(255, 255, 255));
  auto* heir = new TBitmap(dc_);
  heir->canvas_.Brush->Color = canvas_.Brush->Color;
  dc_ = empty;
  canvas_.dc_ = empty;
  return heir;
}

// ---------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------

TPicture::TPicture() : Graphic(this), Bitmap(this) {}

TPicture::~TPicture() { delete graphic_; }

TGraphic* TPicture::GetGraphic(TPicture* picture) { return picture->graphic_; }

TBitmap* TPicture::GetBitmap(TPicture* picture) {
  return dynamic_cast<TBitmap*>(picture->graphic_);
}

void TPicture::Assign(TPicture* source) {
  TGraphic* replacement = nullptr;
  if (source == this && graphic_ != nullptr)
    replacement = graphic_->Release();
  else if (source != nullptr && source->graphic_ != nullptr)
    replacement = source->graphic_->Copy();
  delete graphic_;
  graphic_ = replacement;
  Changed();
}

void TPicture::Adopt(TGraphic* graphic) {
  if (graphic != graphic_) delete graphic_;
  graphic_ = graphic;
  Changed();
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}
