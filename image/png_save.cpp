// SaveImagePng and SaveControlPng: image records and controls to PNG files,
// through the platform's one PNG writer.
#include <cstdint>
#include <string>
#include <vector>

#include "image/image.h"
#include "platform/last_error_internal.h"
#include "platform/png_writer_internal.h"
#include "platform/vcl_controls.h"

namespace {

// The first `count` entries of the image's colour table (the one drawing reads)
// as red, green, blue.
std::vector<std::uint8_t> ColourTable(const DibImage* image, int count) {
  // Entry i takes the three bytes from 3 * i, so a count of 256 gives 768 bytes and entry 2 starts
  // at byte 6.
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i) {
    // An RGBQUAD holds blue first and has a fourth byte, so the fields are picked one by one; a
    // block copy would swap red and blue.
    const RGBQUAD& quad = image->bitmapInfo->bmiColors[i];
    colours[3 * i] = quad.rgbRed;
    colours[3 * i + 1] = quad.rgbGreen;
    colours[3 * i + 2] = quad.rgbBlue;
  }
  return colours;
}

}  // namespace

// Describes the pixels in one PngRows, chosen by bit depth, and hands it to WritePngRows in a
// single call. Returns 1, or 0 after setting the last error.
int SaveImagePng(const DibImage* image, const char* path) {
  constexpr const char* kCall = "SaveImagePng";
  if (path == nullptr) {
    SetHanLastError(kCall, "", "no file name given");
    return 0;
  }
  if (!ImageHoldsPixels(image)) {
    SetHanLastError(kCall, path, "the record holds no image");
    return 0;
  }
  // This describes the 24-bit case; the two palette depths below replace it whole.
  PngRows rows{image->width, image->height, PNG_ROWS_BGR, image->pixels, image->stride, nullptr, 0,
               nullptr};
  // A PngRows takes bare pointers into these two vectors, so they are declared outside the
  // branches and stay alive until WritePngRows returns.
  std::vector<std::uint8_t> colours;
  std::vector<std::uint8_t> indexes;
  if (image->bpp == 24) {
    // Stored blue, green, red: written as they are.
  } else if (image->bpp == 8) {
    colours = ColourTable(image, 256);
    rows = PngRows{image->width,   image->height, PNG_ROWS_INDEXED, image->pixels, image->stride,
                   colours.data(), 256,           nullptr};
  } else if (image->bpp == 1) {
    // One byte an index for the writer, which packs them again into one bit.
    colours = ColourTable(image, 2);
    // The cast comes first so that the product is worked out in size_t and not in int.
    indexes.resize(static_cast<std::size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y) {
      const std::uint8_t* row = image->pixels + static_cast<std::size_t>(image->stride) * y;
      // The leftmost pixel is the top bit of its byte: x = 10 reads row[1] shifted right by 7 - 2
      // = 5.
      for (int x = 0; x < image->width; ++x)
        indexes[static_cast<std::size_t>(y) * image->width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    // The row step is the width here and not the image's stride, because the unpacked indexes have
    // no padding between rows.
    rows = PngRows{image->width,
                   image->height,
                   PNG_ROWS_INDEXED,
                   indexes.data(),
                   image->width,
                   colours.data(),
                   2,
                   nullptr};
  } else {
    // Any other depth is refused before the writer is called with the path.
    SetHanLastError(kCall, path,
                    std::to_string(image->bpp) + "-bit images are not saved (1, 8 or 24 bits are)");
    return 0;
  }
  std::string why;
  if (!WritePngRows(path, rows, why)) {
    SetHanLastError(kCall, path, why);
    return 0;
  }
  return 1;
}

int SaveControlPng(TImage* control, const char* path) {
  constexpr const char* kCall = "SaveControlPng";
  if (path == nullptr) {
    SetHanLastError(kCall, "", "no file name given");
    return 0;
  }
  // A null control becomes a null bitmap, so the one test below refuses both, as well as a width
  // or height of zero or less.
  TBitmap* bitmap = control != nullptr ? static_cast<TBitmap*>(control->Picture->Bitmap) : nullptr;
  if (bitmap == nullptr || bitmap->Width <= 0 || bitmap->Height <= 0) {
    SetHanLastError(kCall, path, "the control has no pixels");
    return 0;
  }
  // The bitmap's rows follow each other without padding.
  const PngRows rows{bitmap->Width,
                     bitmap->Height,
                     PNG_ROWS_XRGB,
                     reinterpret_cast<const std::uint8_t*>(bitmap->ScanLine(0)),
                     std::ptrdiff_t{4} * bitmap->Width,
                     nullptr,
                     0,
                     nullptr};
  std::string why;
  if (!WritePngRows(path, rows, why)) {
    SetHanLastError(kCall, path, why);
    return 0;
  }
  return 1;
}
