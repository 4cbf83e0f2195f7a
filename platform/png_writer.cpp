// PNG output through libpng's simplified interface, which keeps libpng's
// error jumps inside libpng: a failure comes back as a message, never a jump.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png_writer_internal.h"

namespace {

bool RowsUsable(const PngRows& picture, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0 || picture.pixels == nullptr) {
    error = "no picture to write";
    return false;
  }
  const int pixelBytes = picture.format == PNG_ROWS_XRGB  ? 4
                         : picture.format == PNG_ROWS_BGR ? 3
                                                          : 1;
  const std::int64_t rowBytes = std::int64_t{picture.width} * pixelBytes;
  if (picture.stride < rowBytes) {
    error = "rows shorter than the picture's width";
    return false;
  }
  if (picture.format == PNG_ROWS_INDEXED &&
      (picture.palette == nullptr || picture.paletteEntries < 1 || picture.paletteEntries > 256)) {
    error = "no palette of 1 to 256 colours";
    return false;
  }
  return true;
}

// The rows in the order libpng's simplified interface reads them, where they
// are not already: 32-bit pixels split into blue, green, red, and keyed rows
// given blue, green, red, alpha. Empty when the rows can be written as they are.
std::vector<std::uint8_t> RowsForLibpng(const PngRows& picture) {
  const bool keyed = picture.format == PNG_ROWS_BGR && picture.colourKey != nullptr;
  if (picture.format != PNG_ROWS_XRGB && !keyed) return {};
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const std::size_t outBytes = keyed ? 4 : 3;
  std::vector<std::uint8_t> out(width * static_cast<std::size_t>(picture.height) * outBytes);
  std::uint8_t* to = out.data();
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.pixels + y * picture.stride;
    for (std::size_t x = 0; x < width; ++x, to += outBytes) {
      if (keyed) {
        const std::uint8_t* pixel = row + 3 * x;
        std::memcpy(to, pixel, 3);
        const bool key = pixel[2] == picture.colourKey[0] && pixel[1] == picture.colourKey[1] &&
                         pixel[0] == picture.colourKey[2];
        to[3] = key ? 0 : 255;
        continue;
      }
      std::uint32_t word;
      std::memcpy(&word, row + 4 * x, 4);
      to[0] = static_cast<std::uint8_t>(word);
      to[1] = static_cast<std::uint8_t>(word >> 8);
      to[2] = static_cast<std::uint8_t>(word >> 16);
    }
  }
  return out;
}

}  // namespace

bool WritePngRows(const std::string& path, const PngRows& picture, std::string& error) {
  if (!RowsUsable(picture, error)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  if (picture.format == PNG_ROWS_INDEXED) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(picture.paletteEntries);
  } else {
    const bool keyed = picture.format == PNG_ROWS_BGR && picture.colourKey != nullptr;
    image.format = keyed ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  }
  const std::vector<std::uint8_t> converted = RowsForLibpng(picture);
  const std::uint8_t* pixels = converted.empty() ? picture.pixels : converted.data();
  const std::ptrdiff_t stride =
      converted.empty() ? picture.stride : static_cast<std::ptrdiff_t>(PNG_IMAGE_ROW_STRIDE(image));

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  // The simplified interface takes the row stride in components, which for
  // 8-bit components is bytes.
  const int written = png_image_write_to_stdio(&image, file, 0, pixels,
                                               static_cast<png_int_32>(stride), picture.palette);
  bool ok = written != 0;
  if (!ok) error = image.message;
  png_image_free(&image);
  // A full disk shows only when the buffered bytes go out.
  errno = 0;
  if (std::fflush(file) != 0 || std::ferror(file) != 0) {
    if (ok) error = errno != 0 ? std::strerror(errno) : "the file could not be written in full";
    ok = false;
  }
  if (std::fclose(file) != 0) {
    if (ok) error = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    // Only a regular file is taken away: a device or pipe named here is not ours.
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) std::remove(path.c_str());
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string& error) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    error = "no picture to write";
    return false;
  }
  const PngRows picture{width,
                        height,
                        PNG_ROWS_XRGB,
                        reinterpret_cast<const std::uint8_t*>(pixels.data()),
                        std::ptrdiff_t{4} * width,
                        nullptr,
                        0,
                        nullptr};
  if (!WritePngRows(path, picture, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
