// LoadPng: a PNG file into an image record, through libpng's reading interface
// (libpng checks every chunk; its error jumps stay inside DecodePng).
//
// A picture shows as every image tool and browser shows it on white: palette
// files stay 8-bit with their colours, everything else becomes 24-bit; any
// transparency is blended onto white in the file's own colour values, with no
// gamma curve applied to anything; 16-bit samples become 8 bits as value / 257
// rounded.
//
// The whole picture is decoded into a buffer of our own before the record is
// touched, so that a file broken halfway leaves the caller's image as it was;
// the buffers' sizes are checked against the largest block the platform hands
// out before anything is allocated for them.
#include <png.h>

#include <cerrno>
#include <csetjmp>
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

// What libpng's error handler leaves for DecodePng.
struct PngFailure {
  char message[200];
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}  // what is read is right or refused

// Rejects the file: HanLastError says why (libpng's words; a file that ends too
// early says so, where libpng only reports a failed read), the user sees the
// toolkit's message.
int Reject(std::FILE* file, const char* path, const std::string& why) {
  SetHanLastError(kCall, path,
                  std::feof(file) != 0 ? "the file ends too early (" + why + ")" : why);
  return Notice(kPngFileErrorText);
}

// A sample of the decoded rows as 8 bits: 16-bit samples (big-endian) as
// value / 257 rounded, which is exact since 257 is odd.
inline unsigned Sample(const std::uint8_t* p, int index, bool wide) {
  if (!wide) return p[index];
  const unsigned value = unsigned{p[2 * index]} << 8 | p[2 * index + 1];
  return (value + 128) / 257;
}

// Colour c at alpha a onto white: (a * c + (255 - a) * 255) / 255 rounded.
inline std::uint8_t OntoWhite(unsigned c, unsigned a) {
  return static_cast<std::uint8_t>((a * c + (255 - a) * 255 + 127) / 255);
}

// One decoded row (RGB or RGBA, 8 or 16 bits a sample) as blue, green, red.
void ToBgr(const std::uint8_t* from, std::uint8_t* to, int width, int channels, bool wide) {
  for (int x = 0; x < width; ++x, from += channels * (wide ? 2 : 1), to += 3) {
    const unsigned r = Sample(from, 0, wide), g = Sample(from, 1, wide), b = Sample(from, 2, wide);
    const unsigned a = channels == 4 ? Sample(from, 3, wide) : 255;
    to[0] = OntoWhite(b, a);
    to[1] = OntoWhite(g, a);
    to[2] = OntoWhite(r, a);
  }
}

// Decodes the open file into `picture`. Returns 1, or 0 after Reject or the
// memory message. Only objects without destructors live between setjmp and the
// calls that may jump back to it; the buffers belong to the caller.
int DecodePng(std::FILE* file, const char* path, PngPicture* picture,
              std::vector<std::uint8_t>* decoded) {
  PngFailure failure{};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetHanLastError(kCall, path, "no memory for the PNG reader");
    return Notice(kPixelMemoryText);
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Reject(file, path, failure.message);
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  picture->indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  if (picture->indexed) {
    png_set_packing(png);  // one byte an index
  } else {
    png_set_expand(png);  // small greys to 8 bits, a tRNS key to an alpha channel
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t decodedRowBytes = png_get_rowbytes(png, info);
  const int channels = png_get_channels(png, info);
  const bool wide = png_get_bit_depth(png, info) == 16;

  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->rowBytes = std::size_t{width} * (picture->indexed ? 1 : 3);
  const std::uint64_t total = std::uint64_t{picture->rowBytes} * height;
  // An interlaced picture is decoded whole before it is converted; else a row at a time.
  const std::uint64_t decodedTotal = std::uint64_t{decodedRowBytes} * (passes > 1 ? height : 1);
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || total > GLOBAL_ALLOC_LIMIT ||
      decodedTotal > GLOBAL_ALLOC_LIMIT) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetHanLastError(kCall, path,
                    "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is larger than memory allows");
    return Notice(kPixelMemoryText);
  }
  picture->rows.assign(static_cast<std::size_t>(total), 0);
  decoded->assign(static_cast<std::size_t>(decodedTotal), 0);
  std::uint8_t* out = picture->rows.data();
  std::uint8_t* in = decoded->data();
  if (picture->indexed) {
    // The indices go straight into the picture; the colours are blended once.
    for (int pass = 0; pass < passes; ++pass)
      for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, out + picture->rowBytes * y, nullptr);
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
      png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    std::memcpy(picture->colours, DefaultPalette, sizeof picture->colours);
    picture->colourCount = count < 256 ? count : 256;
    for (int i = 0; i < picture->colourCount; ++i) {
      const unsigned a = i < alphaCount ? alphas[i] : 255;
      picture->colours[i][0] = OntoWhite(entries[i].red, a);
      picture->colours[i][1] = OntoWhite(entries[i].green, a);
      picture->colours[i][2] = OntoWhite(entries[i].blue, a);
    }
  } else if (passes > 1) {
    for (int pass = 0; pass < passes; ++pass)
      for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, in + decodedRowBytes * y, nullptr);
    for (png_uint_32 y = 0; y < height; ++y)
      ToBgr(in + decodedRowBytes * y, out + picture->rowBytes * y, static_cast<int>(width),
            channels, wide);
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, in, nullptr);
      ToBgr(in, out + picture->rowBytes * y, static_cast<int>(width), channels, wide);
    }
  }
  // The chunks after the pixels are not read: a file whose closing chunk is
  // missing has lost nothing of its picture.
  png_destroy_read_struct(&png, &info, nullptr);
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
  std::vector<std::uint8_t> rows;
  const int decoded = DecodePng(file, path, &picture, &rows);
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
