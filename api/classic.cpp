// Image to and from the classic DibImage.
#include "api/hanbitmap/classic.hpp"

#include <string>

#include "platform/last_error.h"

namespace hanbitmap {

// Copies pictures pixel by pixel between the RGBA Image and the DibImage record, whose 24-bit
// pixels lie blue, green, red. One direction rejects unusable records before allocating and
// expands palette indexes; the other obtains its record from CreateImage and flattens alpha, which
// 24 bits cannot hold.
Image from_dib(const DibImage& dib) {
  if (dib.width <= 0 || dib.height <= 0 || dib.pixels == nullptr || dib.bitmapInfo == nullptr)
    throw Error("from_dib: the record holds no image");
  if (dib.bpp != 1 && dib.bpp != 8 && dib.bpp != 24)
    throw Error("from_dib: " + std::to_string(dib.bpp) + " bits a pixel is not 1, 8 or 24");
  Image image(dib.width, dib.height);
  const RGBQUAD* table = dib.bitmapInfo->bmiColors;
  for (int y = 0; y < dib.height; ++y) {
    // Rows are stride bytes apart, which may exceed the pixel bytes; widening y first keeps the
    // product out of int arithmetic.
    const std::uint8_t* in = dib.pixels + static_cast<std::ptrdiff_t>(y) * dib.stride;
    std::uint8_t* out = image.row(y);
    for (int x = 0; x < dib.width; ++x, out += 4) {
      if (dib.bpp == 24) {
        out[0] = in[x * 3 + 2];
        out[1] = in[x * 3 + 1];
        out[2] = in[x * 3];
      } else {
        // At 1 bit the leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
        const int index = dib.bpp == 8 ? in[x] : (in[x >> 3] >> (7 - (x & 7))) & 1;
        out[0] = table[index].rgbRed;
        out[1] = table[index].rgbGreen;
        out[2] = table[index].rgbBlue;
      }
      out[3] = 0xFF;
    }
  }
  return image;
}

DibImage to_dib(const Image& image) {
  DibImage dib{};
  if (CreateImage(&dib, image.width(), image.height(), 24) != 1)
    throw Error(std::string("to_dib: ") + HanLastError());
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* in = image.row(y);
    std::uint8_t* out = dib.pixels + static_cast<std::ptrdiff_t>(y) * dib.stride;
    for (int x = 0; x < image.width(); ++x, in += 4, out += 3) {
      const unsigned alpha = in[3];
      // Over white: c * a + 255 * (255 - a), rounded, divided by 255.
      const auto blend = [alpha](unsigned c) {
        // Adding 127 rounds to nearest: c = 100 with alpha 128 gives (12800 + 32385 + 127) / 255 =
        // 177. Alpha 0 gives 255 and alpha 255 gives c unchanged.
        return static_cast<std::uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
      };
      out[0] = blend(in[2]);
      out[1] = blend(in[1]);
      out[2] = blend(in[0]);
    }
  }
  return dib;
}

}  // namespace hanbitmap
