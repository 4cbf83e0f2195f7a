// X window dump reader (see xwd_reader.h).
#include "tests/app/xwd_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Header fields, in file order.
enum Field {
  // These names index the decoded header array, so their order must match the file; kFieldCount
  // stays last and is 25, making the header at least 100 bytes.
  kHeaderSize,
  kFileVersion,   // 7
  kPixmapFormat,  // 2: ZPixmap
  kPixmapDepth,
  kPixmapWidth,
  kPixmapHeight,
  kXOffset,
  kByteOrder,  // 0: least significant byte first
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,  // 4: TrueColor, 5: DirectColor
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColormapEntries,
  kNColors,
  kWindowWidth,
  kWindowHeight,
  kWindowX,
  kWindowY,
  kWindowBorderWidth,
  kFieldCount
};

// The caller must make sure that four bytes exist at `at`. Reading them as unsigned keeps bytes
// from 0x80 up from being sign-extended, and the shifts work on a host of either byte order.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The mask's bits of `pixel`, scaled to 8 bits.
std::uint32_t Component(std::uint32_t pixel, std::uint32_t mask) {
  // An empty mask has no lowest set bit, so the search below would shift past bit 31.
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask >> shift & 1) == 0) ++shift;
  // Counts the run of set bits; the bound of 32 ends it for a mask that reaches the top bit, such
  // as 0xFF000000.
  int bits = 0;
  while (shift + bits < 32 && (mask >> (shift + bits) & 1) != 0) ++bits;
  const std::uint32_t value = (pixel & mask) >> shift;
  if (bits >= 8) return value >> (bits - 8);
  // Stretches a narrow channel so that its largest value becomes 255: with 5 bits, 31 gives 255
  // and 16 gives 131.
  return value * 255 / ((1u << bits) - 1);
}

}  // namespace

bool ReadXwd(const std::string& bytes, XwdPicture& picture, std::string& error) {
  if (bytes.size() < kFieldCount * 4u) {
    error = "shorter than an xwd header";
    return false;
  }
  std::uint32_t field[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) field[i] = BigEndian32(bytes, 4u * i);
  if (field[kFileVersion] != 7) {
    error = "not an xwd file of version 7";
    return false;
  }
  if (field[kPixmapFormat] != 2 || (field[kVisualClass] != 4 && field[kVisualClass] != 5)) {
    error = "not a ZPixmap of a TrueColor or DirectColor window";
    return false;
  }
  const std::uint32_t bpp = field[kBitsPerPixel];
  if (bpp != 16 && bpp != 24 && bpp != 32) {
    error = "unsupported bits per pixel " + std::to_string(bpp);
    return false;
  }
  const std::uint64_t width = field[kPixmapWidth];
  const std::uint64_t height = field[kPixmapHeight];
  const std::uint64_t stride = field[kBytesPerLine];
  const std::uint64_t start = std::uint64_t{field[kHeaderSize]} + 12u * field[kNColors];
  // A row may be longer than its pixels but not shorter: 3 pixels of 24 bits need 9 bytes, and a
  // stride of 12 passes with 3 bytes of padding.
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || stride < width * (bpp / 8) ||
      start + stride * height > bytes.size()) {
    error = "sizes that do not fit the file";
    return false;
  }
  const bool mostSignificantFirst = field[kByteOrder] != 0;
  const std::uint32_t byteCount = bpp / 8;
  // The picture is first touched here, so a rejected file leaves the caller's picture as it was.
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.assign(width * height, 0);
  for (std::uint64_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(bytes.data() + start + y * stride);
    for (std::uint64_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * byteCount;
      std::uint32_t pixel = 0;
      for (std::uint32_t b = 0; b < byteCount; ++b) {
        // Takes the most significant byte first in either order: the bytes 33 22 11 00, least
        // significant first, become 0x00112233.
        const std::uint32_t index = mostSignificantFirst ? b : byteCount - 1 - b;
        pixel = pixel << 8 | p[index];
      }
      picture.pixels[y * width + x] = Component(pixel, field[kRedMask]) << 16 |
                                      Component(pixel, field[kGreenMask]) << 8 |
                                      Component(pixel, field[kBlueMask]);
    }
  }
  return true;
}
