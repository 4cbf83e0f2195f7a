// Between the namespaced API's Image and the classic API's DibImage, for
// programs that use both. Unlike <hanbitmap/hanbitmap.hpp>, this header brings
// in the classic API (image/image.h and what it includes).
#pragma once

#include "hanbitmap.hpp"
#include "image/image.h"

namespace hanbitmap {

// The picture of a classic image of 1, 8 or 24 bits, through its colour table
// (the colours drawing shows), every pixel opaque. Throws Error for a record
// that holds no image or another depth.
Image from_dib(const DibImage& dib);

// A new 24-bit classic image of the picture, each pixel blended onto white by
// its alpha (as the classic PNG reader treats transparency). The caller owns
// the record and releases it with FreeImage. Throws Error when CreateImage
// fails (its reason, as HanLastError gives it).
DibImage to_dib(const Image& image);

}  // namespace hanbitmap
