// Our stand-in for the component and control classes of the VCL, in the VCL's
// names: only what the library and the demo use.
//
//   TComponent        Owner, Name; an owner deletes the components it owns
//   TControl          Left, Top, Width, Height; Invalidate / TakeRepaintRequest
//   TGraphicControl   a control that draws on its parent's surface
//   TImage            Picture, and Canvas over the picture's bitmap
//
// For a window backend, painting an image control after each event handler:
//
//   if (image->TakeRepaintRequest()) {            // true once per Invalidate
//     TBitmap* bitmap = image->Picture->Bitmap;   // null: no picture yet, paint
//     if (bitmap != nullptr) {                    //   the background instead
//       for (int y = 0; y < bitmap->Height; ++y)  // Width x Height pixels,
//         Show(bitmap->ScanLine(y), bitmap->Width);   // 0x00RRGGBB (XRGB8888)
//     }
//   }
//
// Read the bitmap's own Width and Height, not the control's: the bitmap keeps the
// size the control had when its Canvas was first used. Reading Picture->Bitmap
// never creates a bitmap; reading Canvas does (see TImage).
//
// Threads: these classes keep no state outside their objects, and each object
// belongs to one thread at a time; controls on a form belong to the
// user-interface thread, which runs the form's events (vcl_forms.h).
#pragma once

#include <string>
#include <vector>

#include "platform/vcl_graphics.h"

// A component: has an optional owner, which deletes it when it is deleted itself,
// and a name. Components with an owner must be made with new; deleting one
// earlier takes it out of its owner's list.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  // The owner given at construction, or null.
  TComponent* const Owner;
  // The component's name ("" by default), as the form resource gives it.
  std::string Name;

  // The components this one owns, in the order they were made.
  int ComponentCount() const;
  TComponent* Components(int index) const;  // null outside 0..ComponentCount()-1
  // The owned component with the name, or null (names compare exactly).
  TComponent* FindComponent(const std::string& name) const;

 private:
  std::vector<TComponent*> owned_;
};

// A control: a rectangle in its parent's client area, in pixels. Setting the
// fields moves or sizes nothing by itself; the window layer reads them.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  // Records that the control must be repainted; the window layer does it after
  // the running event handler returns.
  void Invalidate();
  // Returns whether a repaint was requested since the last call, and clears the
  // request. Called by the window layer after each event handler.
  bool TakeRepaintRequest();

 private:
  bool repaintPending_ = false;
};

// A control without a window of its own.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
};

// An image control: shows its picture. Drawing goes through Canvas, whose Handle
// is the device context of the picture's bitmap.
class TImage : public TGraphicControl {
  static TCanvas* GetCanvas(TImage* image);

 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  // The canvas of the picture's bitmap. Reading it while the picture is empty
  // first makes a white bitmap of the control's current Width x Height (0 x 0
  // for a size of 0 or less) and invalidates the control; that bitmap keeps its
  // size whatever Width and Height become later.
  TReadProperty<TImage, TCanvas*, &TImage::GetCanvas> Canvas;

  // The picture, owned by the control; empty at start. Assigning one copies its
  // graphic (TPicture::Assign) and invalidates the control, so
  // `image->Picture = image->Picture;` is the repaint request.
  class TPictureProperty {
   public:
    explicit TPictureProperty(TImage* image) : image_(image) {}
    TPictureProperty(const TPictureProperty&) = delete;
    TPictureProperty& operator=(const TPictureProperty& source);
    TPictureProperty& operator=(TPicture* source);
    operator TPicture*() const;
    TPicture* operator->() const;

   private:
    TImage* image_;
  };
  TPictureProperty Picture;

 private:
  TPicture picture_;
};
