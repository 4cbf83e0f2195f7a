// The VCL's component, control and image control.
#include "platform/vcl_controls.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner) : Owner(AOwner) {
  if (Owner != nullptr) Owner->owned_.push_back(this);
}

// A component deleted before its owner drops out of the owner's list here, so the owner does not
// delete it a second time. Owned components must therefore come from `new`.
TComponent::~TComponent() {
  // The last made goes first; each takes itself out of owned_ as it goes.
  while (!owned_.empty()) delete owned_.back();
  if (Owner != nullptr) {
    auto& siblings = Owner->owned_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

int TComponent::ComponentCount() const { return static_cast<int>(owned_.size()); }

TComponent* TComponent::Components(int index) const {
  // An index outside the list gives null. Deleting a component moves those made after it down by
  // one.
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return owned_[static_cast<std::size_t>(index)];
}

// Searches direct children only, in order of creation; with duplicate names the oldest wins.
TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* component : owned_) {
    if (component->Name == name) return component;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// TControl, TGraphicControl
// ---------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

void TControl::Invalidate() { repaintPending_ = true; }

// Reading the request also clears it: three Invalidate calls yield true once, then false until the
// next Invalidate.
bool TControl::TakeRepaintRequest() {
  const bool pending = repaintPending_;
  repaintPending_ = false;
  return pending;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

// ---------------------------------------------------------------------------
// TImage
// ---------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), Canvas(this), Picture(this) {
  // The handler captures `this`, so it must not outlive the control.
  picture_.OnChange = [this](TObject*) { Invalidate(); };
}

// `picture_` is destroyed after this body, so its handler goes first and cannot call Invalidate on
// a control being torn down.
TImage::~TImage() { picture_.OnChange = nullptr; }

TCanvas* TImage::GetCanvas(TImage* image) {
  TPicture& picture = image->picture_;
  // An empty picture gets a bitmap of the control's size at this moment.
  if (picture.Graphic == nullptr) picture.Adopt(new TBitmap(image->Width, image->Height));
  TBitmap* bitmap = picture.Bitmap;
  return bitmap->Canvas;
}

// Goes through the pointer overload to assign the picture itself; a memberwise copy would rebind
// `image_` to the other control.
TImage::TPictureProperty& TImage::TPictureProperty::operator=(const TPictureProperty& source) {
  return *this = static_cast<TPicture*>(source);
}

TImage::TPictureProperty& TImage::TPictureProperty::operator=(TPicture* source) {
  image_->picture_.Assign(source);  // OnChange invalidates the control
  return *this;
}

TImage::TPictureProperty::operator TPicture*() const { return &image_->picture_; }

TPicture* TImage::TPictureProperty::operator->() const { return &image_->picture_; }
