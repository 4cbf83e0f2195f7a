// LoadPng: a PNG file into an image record, through libpng's simplified
// interface (libpng checks every chunk and keeps its error jumps inside it).
//
// The whole picture is decoded into a buffer of our own before the record is
// touched, so that a file broken halfway leaves the caller's image as it was;
// the buffer's size is checked against the largest block the platform hands
// out before anything is allocated for it.
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/image_texts_internal.h"
#include "platform/data_file_internal.h"
#include "platform/last_error_internal.h"

namespace {

constexpr const char* kCall = "LoadPng";

// The decoded picture.
struct PngPicture {
  int width;
  int height;
  bool indexed;                    // one byte a pixel into `colours`; else blue, green, red
  std::size_t rowBytes;            //
  std::vector<std::uint8_t> rows;  // height x rowBytes
  std::uint8_t colours[256][3];    // red, green, blue
  int colourCount;
};

// Rejects the file: HanLastError says why (libpng's words; a file that ends too
// early says so, where libpng only reports a failed read), the user sees the
// toolkit's message.
int Reject(std::FILE* file, const char* path, const std::string& why) {
  SetHanLastError(kCall, path,
                  std::feof(file) != 0 ? "the file ends too early (" + why + ")" : why);
  return Notice(kPngFileErrorText);
}

// Decodes the open file into `picture`. Returns 1, or 0 after Reject or the
// memory message.
int DecodePng(std::FILE* file, const char* path, PngPicture* picture) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_stdio(&png, file) == 0) {
    const std::string why = png.message;
    png_image_free(&png);
    return Reject(file, path, why);
  }
  picture->indexed = (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  // Transparency is blended onto white, so that the picture shows as it would
  // on a page.
  png.format = picture->indexed ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_BGR;
  picture->width = static_cast<int>(png.width);
  picture->height = static_cast<int>(png.height);
  picture->rowBytes = static_cast<std::size_t>(png.width) * (picture->indexed ? 1 : 3);
  const std::uint64_t total = std::uint64_t{picture->rowBytes} * png.height;
  if (png.width > 0x7FFFFFFF || png.height > 0x7FFFFFFF || total > GLOBAL_ALLOC_LIMIT) {
    png_image_free(&png);
    SetHanLastError(kCall, path,
                    "a picture of " + std::to_string(png.width) + " x " +
                        std::to_string(png.height) + " pixels is larger than memory allows");
    return Notice(kPixelMemoryText);
  }
  picture->rows.assign(static_cast<std::size_t>(total), 0);
  std::uint8_t colourmap[256 * 3] = {};
  const png_color white{255, 255, 255};
  if (png_image_finish_read(&png, &white, picture->rows.data(),
                            static_cast<png_int_32>(picture->rowBytes), colourmap) == 0) {
    const std::string why = png.message;
    png_image_free(&png);
    return Reject(file, path, why);
  }
  picture->colourCount = picture->indexed ? static_cast<int>(png.colormap_entries) : 0;
  std::memcpy(picture->colours, DefaultPalette, sizeof picture->colours);
  if (picture->colourCount > 256) picture->colourCount = 256;
  std::memcpy(picture->colours, colourmap, static_cast<std::size_t>(picture->colourCount) * 3);
  png_image_free(&png);
  return 1;
}

}  // namespace

int LoadPng(DibImage* image, const char* path) {
  if (path == nullptr) {
    SetHanLastError(kCall, "", "no file name given");
    return 0;
  }
  // Only a regular file: a folder would open and fail to read, a FIFO block.
  std::FILE* file = OpenDataFile(path);
  if (file == nullptr) {
    SetHanLastError(kCall, path, DataFileOpenError(errno));
    return 0;
  }
  PngPicture picture{};
  const int decoded = DecodePng(file, path, &picture);
  std::fclose(file);
  if (decoded == 0) return 0;

  if (picture.indexed) std::memcpy(image->rgb, picture.colours, sizeof image->rgb);
  image->hasPalette = picture.indexed ? 1 : 0;
  if (CreateImage(image, picture.width, picture.height, picture.indexed ? 8 : 24) == 0) {
    SetHanLastError(kCall, path, "no memory for its image");
    return 0;  // it said why
  }
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(image->pixels + static_cast<std::size_t>(image->stride) * y,
                picture.rows.data() + picture.rowBytes * static_cast<std::size_t>(y),
                picture.rowBytes);
  return 1;
}
