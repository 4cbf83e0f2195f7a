// The command-line programs' picture work, on 24-bit image records.
#include "cli/cli_picture.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_report.h"
#include "image/image.h"
#include "platform/png_writer_internal.h"  // the one PNG writer, for the colour key

namespace {

// The first bytes of every PNG file.
constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Address of the blue byte of pixel (x, y); green and red follow it. Nothing is checked here, so
// callers keep x and y inside the record. With a stride of 12, pixel (2, 1) lies at 12 + 6 = 18.
// The factors are widened before multiplying so that a large picture's offset does not overflow
// int.
std::uint8_t* PixelAt(const DibImage* image, int x, int y) {
  return image->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->stride) +
         static_cast<std::size_t>(x) * 3;
}

// The colour-table index of pixel (x, y) of a 1- or 8-bit record.
int IndexAt(const DibImage* image, int x, int y) {
  const std::uint8_t* row =
      image->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->stride);
  // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is in byte 1, shifted right
  // by 5.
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
      // The colour table holds red first while the 24-bit pixels hold blue first, so the order is
      // reversed.
      pixel[0] = colour[2];
      pixel[1] = colour[1];
      pixel[2] = colour[0];
    }
  }
  // The old pixels are released before the record is overwritten, since their address is lost
  // afterwards. The struct copy then hands the new pixels to `image`, so `rgb` must not be freed
  // as well.
  FreeImage(image);
  *image = rgb;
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
  // A file shorter than the signature cannot be a PNG and goes to the PCX reader, as does
  // everything else that does not match.
  const bool png = got == sizeof start && std::memcmp(start, PNG_SIGNATURE, sizeof start) == 0;
  const int loaded = png ? LoadPng(image, path) : LoadPcx(image, path);
  if (!loaded) {
    *reason = CliFailureReason();
    // The path is put in front only when the library's reason does not already name it, so it is
    // not printed twice.
    if (reason->find(path) == std::string::npos) *reason = std::string(path) + ": " + *reason;
    return 0;
  }
  if (image->bpp == 24) return 1;
  // IndexAt understands only these two depths, so any other is refused before the conversion.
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
    // Rows and columns are tested one by one, so negative positions and oversized rectangles are
    // allowed. With dx = -2, columns 0 and 1 are skipped and column 2 lands at x = 0.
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
  // Multiplied as long long so that the size can be tested before it is narrowed: 40000 * 60000 is
  // 2400000000, which does not fit an int.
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
      // Integer division repeats each source pixel: with a factor of 3, x = 0..2 read column 0 and
      // x = 3..5 read column 1.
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
  // The key is given as red, green, blue even though the rows are passed as BGR. It is a local
  // array that `rows` only points to, so the PNG has to be written before this function returns.
  const std::uint8_t key[3] = {transparent->red, transparent->green, transparent->blue};
  const PngRows rows{
      image->width, image->height, PNG_ROWS_BGR, image->pixels, image->stride, nullptr, 0, key};
  std::string why;
  if (WritePngRows(path, rows, why)) return 1;
  *reason = std::string(path) + ": " + why;
  return 0;
}
