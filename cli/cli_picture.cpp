// The command-line programs' picture work, on 24-bit image records.
#include "cli/cli_picture.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_report.h"
#include "image/image.h"

namespace {

// The first bytes of every PNG file.
constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint8_t* PixelAt(const DibImage* image, int x, int y) {
  return image->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->stride) +
         static_cast<std::size_t>(x) * 3;
}

// The colour-table index of pixel (x, y) of a 1- or 8-bit record.
int IndexAt(const DibImage* image, int x, int y) {
  const std::uint8_t* row =
      image->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->stride);
  if (image->bpp == 1) return (row[x / 8] >> (7 - x % 8)) & 1;
  return row[x];
}

// Makes a new 24-bit record of the same size and gives it the pixels of the
// 1- or 8-bit `image` through its colour table, then puts it in its place.
int ToTrueColour(DibImage* image, std::string* reason) {
  DibImage rgb{};
  if (!CreateImage(&rgb, image->width, image->height, 24)) {
    *reason = "cannot make a 24-bit copy of the picture: " + CliFailureReason();
    return 0;
  }
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const std::uint8_t* colour = image->rgb[IndexAt(image, x, y)];
      std::uint8_t* pixel = PixelAt(&rgb, x, y);
      pixel[0] = colour[2];
      pixel[1] = colour[1];
      pixel[2] = colour[0];
    }
  }
  FreeImage(image);
  *image = rgb;
  return 1;
}

// Writes the rows of `image` with libpng to the open `file`, `key` marked
// transparent. Returns 1, or 0 when libpng reports an error.
int WriteKeyedPng(std::FILE* file, const DibImage* image, const CliColour& key) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return 0;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return 0;
  }
  // libpng reports its errors by jumping back here; nothing that needs a
  // destructor lives in this function.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
               static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 transparent{};
  transparent.red = key.red;
  transparent.green = key.green;
  transparent.blue = key.blue;
  png_set_tRNS(png, info, nullptr, 0, &transparent);
  png_write_info(png, info);
  png_set_bgr(png);  // the record's pixels are blue, green, red
  for (int y = 0; y < image->height; ++y) png_write_row(png, PixelAt(image, 0, y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 1;
}

}  // namespace

int LoadCliPicture(DibImage* image, const char* path, std::string* reason) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    *reason = std::string(path) + ": " + std::strerror(errno);
    return 0;
  }
  unsigned char start[sizeof PNG_SIGNATURE] = {};
  const std::size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  const bool png = got == sizeof start && std::memcmp(start, PNG_SIGNATURE, sizeof start) == 0;
  const int loaded = png ? LoadPng(image, path) : LoadPcx(image, path);
  if (!loaded) {
    *reason = CliFailureReason();
    if (reason->find(path) == std::string::npos) *reason = std::string(path) + ": " + *reason;
    return 0;
  }
  if (image->bpp == 24) return 1;
  if (image->bpp != 1 && image->bpp != 8) {
    *reason = std::string(path) + ": pictures of " + std::to_string(image->bpp) +
              " bits a pixel are not read";
    return 0;
  }
  return ToTrueColour(image, reason);
}

int MakeCliCanvas(DibImage* image, int width, int height, CliColour colour, std::string* reason) {
  if (!CreateImage(image, width, height, 24)) {
    *reason = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels: " + CliFailureReason();
    return 0;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = PixelAt(image, x, y);
      pixel[0] = colour.blue;
      pixel[1] = colour.green;
      pixel[2] = colour.red;
    }
  }
  return 1;
}

void CopyCliPixels(DibImage* destination, int dx, int dy, const DibImage* source, int sx, int sy,
                   int w, int h) {
  for (int row = 0; row < h; ++row) {
    const int fromY = sy + row;
    const int toY = dy + row;
    if (fromY < 0 || fromY >= source->height || toY < 0 || toY >= destination->height) continue;
    for (int column = 0; column < w; ++column) {
      const int fromX = sx + column;
      const int toX = dx + column;
      if (fromX < 0 || fromX >= source->width || toX < 0 || toX >= destination->width) continue;
      std::memcpy(PixelAt(destination, toX, toY), PixelAt(source, fromX, fromY), 3);
    }
  }
}

int EnlargeCliPicture(DibImage* destination, const DibImage* source, int factor,
                      std::string* reason) {
  const long long width = static_cast<long long>(source->width) * factor;
  const long long height = static_cast<long long>(source->height) * factor;
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
    *reason = "cannot make a picture of " + size + ": too large";
    return 0;
  }
  if (!CreateImage(destination, static_cast<int>(width), static_cast<int>(height), 24)) {
    *reason = "cannot make a picture of " + size + ": " + CliFailureReason();
    return 0;
  }
  for (int y = 0; y < destination->height; ++y) {
    for (int x = 0; x < destination->width; ++x) {
      std::memcpy(PixelAt(destination, x, y), PixelAt(source, x / factor, y / factor), 3);
    }
  }
  return 1;
}

int WriteCliPng(const DibImage* image, const char* path, const CliColour* transparent,
                std::string* reason) {
  if (transparent == nullptr) {
    if (SaveImagePng(image, path)) return 1;
    *reason = CliFailureReason();
    return 0;
  }
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    *reason = std::string(path) + ": " + std::strerror(errno);
    return 0;
  }
  const int written = WriteKeyedPng(file, image, *transparent);
  const int closed = std::fclose(file) == 0;
  if (written && closed) return 1;
  *reason = std::string(path) + ": the file could not be written in full";
  // A half-written file is no picture; a device or pipe (standard output) stays.
  struct stat status {};
  if (stat(path, &status) == 0 && S_ISREG(status.st_mode)) std::remove(path);
  return 0;
}
