// PNG output through libpng: its simplified interface, which keeps libpng's
// error jumps inside libpng (a failure comes back as a message, never a jump),
// and for a colour key its own interface, whose jumps end in this file.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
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

// 32-bit pixels split into blue, green, red, the order libpng's simplified
// interface reads; empty for rows that it can take as they are.
std::vector<std::uint8_t> SplitXrgb(const PngRows& picture) {
  if (picture.format != PNG_ROWS_XRGB) return {};
  const std::size_t width = static_cast<std::size_t>(picture.width);
  std::vector<std::uint8_t> out(width * static_cast<std::size_t>(picture.height) * 3);
  std::uint8_t* to = out.data();
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.pixels + y * picture.stride;
    for (std::size_t x = 0; x < width; ++x, to += 3) {
      std::uint32_t word;
      std::memcpy(&word, row + 4 * x, 4);
      to[0] = static_cast<std::uint8_t>(word);
      to[1] = static_cast<std::uint8_t>(word >> 8);
      to[2] = static_cast<std::uint8_t>(word >> 16);
    }
  }
  return out;
}

// Writes the picture through libpng's simplified interface, which keeps its
// error jumps inside libpng. Returns true, or false with `error` set.
bool WriteSimple(std::FILE* file, const PngRows& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  if (picture.format == PNG_ROWS_INDEXED) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(picture.paletteEntries);
  } else {
    image.format = PNG_FORMAT_BGR;
  }
  const std::vector<std::uint8_t> split = SplitXrgb(picture);
  const std::uint8_t* pixels = split.empty() ? picture.pixels : split.data();
  // The simplified interface takes the row stride in components, which for
  // 8-bit components is bytes.
  const std::ptrdiff_t stride = split.empty() ? picture.stride : std::ptrdiff_t{3} * picture.width;
  const int written = png_image_write_to_stdio(&image, file, 0, pixels,
                                               static_cast<png_int_32>(stride), picture.palette);
  if (written == 0) error = image.message;
  png_image_free(&image);
  return written != 0;
}

// Writes blue, green, red rows as an RGB PNG with the colour key in a tRNS
// chunk, which the simplified interface cannot write. libpng reports its errors
// by jumping back to the setjmp here; nothing that needs a destructor lives in
// this function. Returns true, or false with `error` set.
bool WriteKeyed(std::FILE* file, const PngRows& picture, std::string& error) {
  error = "libpng could not write the picture";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 transparent{};
  transparent.red = picture.colourKey[0];
  transparent.green = picture.colourKey[1];
  transparent.blue = picture.colourKey[2];
  png_set_tRNS(png, info, nullptr, 0, &transparent);
  png_write_info(png, info);
  png_set_bgr(png);  // the rows are blue, green, red
  for (int y = 0; y < picture.height; ++y) png_write_row(png, picture.pixels + y * picture.stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngRows(const std::string& path, const PngRows& picture, std::string& error) {
  if (!RowsUsable(picture, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool keyed = picture.format == PNG_ROWS_BGR && picture.colourKey != nullptr;
  bool ok = keyed ? WriteKeyed(file, picture, error) : WriteSimple(file, picture, error);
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
