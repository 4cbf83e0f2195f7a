// Recolouring a rectangle of a 24-bit image: grey, or two components set to
// their mean, scaled by a percentage.
#include <algorithm>
#include <cstdint>

#include "image/image.h"
#include "platform/clip_internal.h"

void FilterImage(DibImage* image, int x, int y, int w, int h, int mode, int percent) {
  if (!ImageHoldsPixels(image) || image->bpp != 24) return;
  if (mode < 0 || mode > 3 || w <= 0 || h <= 0) return;
  const std::int64_t stride = image->stride;

  const ClipRect clip = ClipRectangle(x, y, w, h, image->width, image->height);
  if (clip.Empty()) return;
  const std::int64_t left = x + clip.columns.first;
  const std::int64_t right = x + clip.columns.last;
  const std::int64_t top = y + clip.rows.first;
  const std::int64_t bottom = y + clip.rows.last;

  // Every mean is 0..255, so the scaled values are one small table: exact integer
  // arithmetic, truncated, clamped to a byte.
  const std::int64_t strength = std::max(percent, 0);
  std::uint8_t scaled[256];
  for (int m = 0; m < 256; ++m)
    scaled[m] = static_cast<std::uint8_t>(std::min<std::int64_t>(m * strength / 100, 255));

  for (std::int64_t r = top; r < bottom; ++r) {
    std::uint8_t* pixel = image->pixels + r * stride + left * 3;
    for (std::int64_t n = left; n < right; ++n, pixel += 3) {
      const int blue = pixel[0], green = pixel[1], red = pixel[2];
      switch (mode) {
        case 0: pixel[0] = pixel[1] = pixel[2] = scaled[(blue + green + red) / 3]; break;
        case 1: pixel[1] = pixel[2] = scaled[(green + red) / 2]; break;
        case 2: pixel[0] = pixel[2] = scaled[(blue + red) / 2]; break;
        default: pixel[0] = pixel[1] = scaled[(blue + green) / 2]; break;
      }
    }
  }
}
