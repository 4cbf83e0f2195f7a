// Our stand-in for the graphics classes of the VCL, in the VCL's names: only what
// the library and the demo use. A picture holds at most one graphic, a bitmap of
// 32-bit pixels with a canvas whose device context (Handle) the GDI calls of
// win32.h draw into.
//
//   TColor, clXXX     colours, 0x00BBGGRR like a COLORREF
//   TObject           the root class (virtual destructor, not copyable)
//   TBrush            Color, the pattern of raster operations that use a brush
//   TCanvas           Handle (the HDC) and Brush
//   TGraphic          Width and Height, fixed for the object's life
//   TBitmap           a TGraphic with Canvas and ScanLine(row)
//   TPicture          Graphic (null while empty), Bitmap, Assign, OnChange
//
// Properties that the VCL computes on access (TCanvas::Handle, TPicture::Graphic
// and ::Bitmap, TImage::Canvas and ::Picture) are small property objects: they
// convert to the value, forward `->` to it and, where the VCL allows it, accept
// an assignment. They live inside their owner and are not meant to be copied out.
//
// Threads: these classes keep no state outside their objects; different objects
// may be used from different threads, each object by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32.h"

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------
// A colour as the VCL keeps it: 0x00BBGGRR, red in the lowest byte, the same
// value as a COLORREF. Only plain RGB values are used here (no system colours).
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = 0xF0F0F0;  // the face colour of a window, as a plain RGB value

// ---------------------------------------------------------------------------
// Property objects
// ---------------------------------------------------------------------------
// A read-only property: `owner->Name` reads through the owner's static getter
// `Get(owner)`. Converts to T; `->` forwards to the value when T is a pointer.
template <class Owner, class T, T (*Get)(Owner*)>
class TReadProperty {
 public:
  explicit TReadProperty(Owner* owner) : owner_(owner) {}
  TReadProperty(const TReadProperty&) = delete;
  TReadProperty& operator=(const TReadProperty&) = delete;
  operator T() const { return Get(owner_); }
  T operator->() const { return Get(owner_); }

 private:
  Owner* owner_;
};

// ---------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------

// The root of the class tree: objects are made with new and deleted through a
// pointer to their base; none can be copied.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// A solid brush. Its colour is the pattern that raster operations with a brush
// term use when they draw on the canvas that owns it. White at start.
class TBrush : public TObject {
 public:
  TColor Color = clWhite;
};

// Drawing surface of a bitmap. Handle is the device context that every GDI call
// draws with; reading it hands the brush colour to the context, so ask for it
// afresh before drawing (as the VCL's users do anyway). The canvas does not own
// its context: the bitmap does.
class TCanvas : public TObject {
  static HDC GetHandle(TCanvas* canvas);

 public:
  explicit TCanvas(HDC dc);

  // The device context (HDC), null when the bitmap could not be made.
  TReadProperty<TCanvas, HDC, &TCanvas::GetHandle> Handle;
  // The brush, owned by the canvas.
  TBrush* const Brush;

 private:
  friend class TBitmap;  // hands its context on to an equal bitmap
  TBrush brush_;
  HDC dc_;
};

// A picture's graphic: something with a fixed size in pixels.
class TGraphic : public TObject {
 public:
  // Size in pixels, 0 or more; fixed for the object's life.
  const int Width;
  const int Height;

  // Returns a new graphic of the same class and contents; the caller owns it.
  // May return one of size 0 x 0 when its memory cannot be had.
  virtual TGraphic* Copy() const = 0;
  // Returns a new graphic of the same class that takes over this one's contents,
  // leaving this one empty (0 x 0 inside, about to be deleted). Costs no copy.
  virtual TGraphic* Release() = 0;

 protected:
  TGraphic(int width, int height) : Width(width), Height(height) {}
};

// A bitmap of Width x Height pixels of 32 bits, 0x00RRGGBB each (see
// platform/gdi_bitmap.h), with its canvas. A new bitmap is white. A size of 0 or
// less gives a 0 x 0 bitmap, as does a size whose memory cannot be had; drawing
// on it does nothing.
class TBitmap : public TGraphic {
 public:
  TBitmap(int width, int height);
  ~TBitmap() override;

  // Row `row` (0 at the top): Width pixels of 0x00RRGGBB, writable; rows are
  // contiguous. Null for a row outside 0..Height-1.
  std::uint32_t* ScanLine(int row) const;

  TGraphic* Copy() const override;
  TGraphic* Release() override;

  // The canvas, owned by the bitmap; its Handle draws into this bitmap.
  TCanvas* const Canvas;

 private:
  explicit TBitmap(HDC dc);  // adopts `dc` (may be null)
  HDC dc_;
  TCanvas canvas_;
};

// Holds at most one graphic (here: a TBitmap), owned by the picture.
class TPicture : public TObject {
  static TGraphic* GetGraphic(TPicture* picture);
  static TBitmap* GetBitmap(TPicture* picture);

 public:
  TPicture();
  ~TPicture() override;

  // The graphic, or null while the picture is empty (as it is at start).
  TReadProperty<TPicture, TGraphic*, &TPicture::GetGraphic> Graphic;
  // The graphic as a bitmap, or null while the picture is empty. Unlike the
  // VCL's, reading it never creates a bitmap, so a window backend can paint from
  // it without fixing the size of the bitmap that TImage::Canvas makes later.
  TReadProperty<TPicture, TBitmap*, &TPicture::GetBitmap> Bitmap;

  // Replaces the graphic by an equal copy of `source`'s (null or an empty
  // picture: by nothing), then reports the change. Assigning a picture its own
  // value is the VCL's repaint idiom: the graphic is replaced by an equal one that
  // takes over its pixels (no copy), and OnChange fires.
  void Assign(TPicture* source);
  // Makes `graphic` the picture's graphic, taking ownership, then reports the
  // change. Not the VCL's (its Graphic setter copies); used by TImage.
  void Adopt(TGraphic* graphic);

  // Called after every change of the graphic, with the picture as sender.
  std::function<void(TObject* Sender)> OnChange;

 private:
  void Changed();
  TGraphic* graphic_ = nullptr;
};
