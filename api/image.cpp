// hanbitmap::Image: RGBA pixels in memory, PNG files through libpng's
// simplified interface, PCX pictures through the image toolkit.
#include "image/image.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "api/hanbitmap/classic.hpp"
#include "api/hanbitmap/hanbitmap.hpp"
#include "platform/data_file_internal.h"
#include "platform/last_error.h"

namespace hanbitmap {
namespace {

// The largest image held: 2^28 pixels (1 GiB of RGBA), no side past 2^20.
constexpr long long kMaxPixels = 1LL << 28;
// Also keeps a row at 2^22 bytes or less, so the stride fits the 32-bit row step passed to libpng.
constexpr int kMaxSide = 1 << 20;

// Takes long long so that a PNG header's unsigned sizes arrive without turning negative. The side
// tests come first and short-circuit, so the product is at most 2^40 and cannot overflow. A
// 1048576x256 image just passes; 1048576x257 does not.
void CheckSize(const char* call, long long width, long long height) {
  if (width < 0 || height < 0)
    throw Error(std::string(call) + ": a negative size (" + std::to_string(width) + "x" +
                std::to_string(height) + ")");
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    throw Error(std::string(call) + ": " + std::to_string(width) + "x" + std::to_string(height) +
                " is too large (at most " + std::to_string(kMaxSide) + " pixels a side and " +
                std::to_string(kMaxPixels) + " pixels in all)");
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

// The size is checked before any member is set or memory requested. The fill then takes the
// cheapest of three ways: nothing for 0, memset when the four bytes agree, otherwise a copy per
// pixel.
Image::Image(int width, int height, std::uint32_t argb) {
  CheckSize("Image", width, height);
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<std::size_t>(width) * height * 4);
  // Reorders the value into memory order, red, green, blue, alpha: 0x80FF0000 becomes FF 00 00 80.
  const std::uint8_t pixel[4] = {
      static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
      static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
  // resize has already zeroed the new bytes, which is transparent black.
  if (argb == 0) return;
  if (pixel[0] == pixel[1] && pixel[1] == pixel[2] && pixel[2] == pixel[3]) {
    std::memset(pixels_.data(), pixel[0], pixels_.size());
    return;
  }
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], pixel, 4);
}

// A result of 0 does not prove the point lies outside, since a transparent black pixel inside
// gives 0 too.
std::uint32_t Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
  return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// Encodes twice through libpng: the first call, with a null buffer, only finds the size, and the
// second writes into a buffer of that size.
std::vector<std::uint8_t> Image::png() const {
  if (empty()) throw Error("Image::png: an empty image has no PNG");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t bytes = 0;
  const auto rowBytes = static_cast<png_int_32>(stride());
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels_.data(), rowBytes, nullptr))
    throw Error(std::string("Image::png: ") + image.message);
  std::vector<std::uint8_t> out(bytes);
  if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels_.data(), rowBytes, nullptr))
    throw Error(std::string("Image::png: ") + image.message);
  // The second call stores the length actually written in bytes, so the vector is trimmed to the
  // real end of the PNG.
  out.resize(bytes);
  return out;
}

void Image::save_png(const std::string& path) const {
  // Encoding comes before the file is opened, so an empty image or a libpng failure throws without
  // truncating an existing file.
  const std::vector<std::uint8_t> bytes = png();
  const bool toStdout = path == "-";
  std::FILE* file = toStdout ? stdout : std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw Error("Image::save_png: " + path + ": " + std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The flush or close stands left of && so that it runs even after a short write. It must be
  // checked too, because buffered bytes may fail only now. stdout is flushed but stays open for
  // the rest of the program.
  ok = (toStdout ? std::fflush(file) : std::fclose(file)) == 0 && ok;
  if (!ok) {
    // Saved at once, since the stat and remove calls below may change errno.
    const std::string why = std::strerror(errno);
    // A half-written file is no picture; a device or pipe given as the path stays.
    if (!toStdout && IsRegularFile(path)) std::remove(path.c_str());
    throw Error("Image::save_png: " + path + ": " + why);
  }
}

Image Image::load(const std::string& path) {
  constexpr const char* call = "Image::load";
  std::FILE* file = OpenDataFile(path.c_str());
  if (file == nullptr)
    throw Error(std::string(call) + ": " + path + ": " + DataFileOpenError(errno));
  std::uint8_t magic[8] = {};
  const std::size_t got = std::fread(magic, 1, sizeof magic, file);
  // A file shorter than 8 bytes cannot match the PNG signature, but it still goes on to the PCX
  // test.
  if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) {
    // libpng must see the file from its start, signature included.
    std::rewind(file);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
      std::fclose(file);
      throw Error(std::string(call) + ": " + path + ": " + image.message);
    }
    // Asking for RGBA makes libpng convert grey, palette and RGB pictures to the layout of Image.
    image.format = PNG_FORMAT_RGBA;
    try {
      // Checked before the casts to int and the allocation below. It is caught only to release
      // libpng's state and the file, then rethrown unchanged.
      CheckSize(call, image.width, image.height);
    } catch (...) {
      png_image_free(&image);
      std::fclose(file);
      throw;
    }
    Image result(static_cast<int>(image.width), static_cast<int>(image.height));
    const bool ok = png_image_finish_read(&image, nullptr, result.data(),
                                          static_cast<png_int_32>(result.stride()), nullptr) != 0;
    const std::string why = ok ? "" : image.message;
    png_image_free(&image);
    std::fclose(file);
    if (!ok) throw Error(std::string(call) + ": " + path + ": " + why);
    return result;
  }
  // LoadPcx is given the path rather than this stream, so the stream is finished with here.
  std::fclose(file);
  if (got >= 1 && magic[0] == 0x0A) {  // a PCX header's manufacturer byte
    DibImage dib{};
    if (LoadPcx(&dib, path.c_str()) != 1) throw Error(std::string(call) + ": " + HanLastError());
    // from_dib throws for a depth it does not take, so the record is freed on both ways out.
    try {
      Image result = from_dib(dib);
      FreeImage(&dib);
      return result;
    } catch (...) {
      FreeImage(&dib);
      throw;
    }
  }
  throw Error(std::string(call) + ": " + path + ": neither a PNG nor a PCX picture");
}

}  // namespace hanbitmap
