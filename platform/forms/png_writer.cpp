// PNG output through libpng's simplified interface.
#include "platform/forms/png_writer.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string& error) {
  // Both sides are checked for sign first, then multiplied as size_t: 65536 x 65536 would overflow
  // an int.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    error = "no picture to write";
    return false;
  }
  std::vector<png_byte> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Splits each pixel into red, green, blue; the casts keep the low 8 bits, so 0x00112233
    // becomes 0x11, 0x22, 0x33.
    rgb[3 * i] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows are packed without padding, as `rgb` is.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    // The message is stored inside `image`, so it is copied out first.
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}
