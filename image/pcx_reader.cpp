// The PCX reader. LoadPcx checks the header, takes the colours and makes the
// image; the decoder turns the run-length scan lines into its rows.
//
// Safety rules of this file, because every byte of a PCX file may be hostile:
//   - the only sizes ever allocated are the image (through CreateImage, whose
//     size arithmetic is 64-bit and refuses what no memory can serve) and one
//     scan line of bytes-per-line x planes bytes (at most 4 x 32767) beside a
//     fixed read block;
//   - a run is cut at the end of the scan line it is decoded into and its rest
//     carries over into the next scan line, as the byte stream of the file is one
//     sequence; nothing is ever written past a scan line or an image row;
//   - the file may end anywhere: every byte after its end decodes as 255 (so a
//     count byte at the very end is a run of 63 of 255), and the rows are filled
//     all the same.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "image/image.h"
#include "image/image_texts.h"
#include "platform/last_error_internal.h"

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr long kPaletteSectionBytes = 769;  // marker byte and 256 x 3 colour bytes
constexpr int kPaletteMarker = 12;
constexpr std::size_t kReadBlockBytes = 64 * 1024;

// Where the header keeps what the reader uses.
constexpr int kManufacturerOffset = 0;
constexpr int kVersionOffset = 1;
constexpr int kBitsPerPixelOffset = 3;
constexpr int kYminOffset = 6;
constexpr int kYmaxOffset = 10;
constexpr int kColorMapOffset = 16;
constexpr int kPlanesOffset = 65;
constexpr int kBytesPerLineOffset = 66;

// How the scan lines of a file are laid out.
struct PcxLayout {
  int bitsPerPixel;  // per plane
  int planes;
  int bytesPerLine;  // per plane

  bool Is(int bits, int planeCount) const { return bitsPerPixel == bits && planes == planeCount; }
  bool Known() const { return Is(8, 1) || Is(8, 3) || Is(1, 1) || Is(1, 4); }
  std::size_t LineBytes() const { return static_cast<std::size_t>(bytesPerLine) * planes; }
};

int Field16(const std::uint8_t* header, int offset) {
  return static_cast<std::int16_t>(header[offset] | header[offset + 1] << 8);
}

// Run-length decoding from a block buffer of our own: one fread a block instead of
// a locked library call a byte.
struct RunDecoder {
  std::FILE* stream;
  std::uint8_t* block;
  std::size_t position;
  std::size_t end;
  bool atEnd;             // the file has no more bytes: all that follows decodes as 255
  std::size_t runLeft;    // the part of a run that did not fit the last scan line
  std::uint8_t runValue;  // and its byte
};

bool Refill(RunDecoder& decoder) {
  if (decoder.atEnd) return false;
  decoder.position = 0;
  decoder.end = std::fread(decoder.block, 1, kReadBlockBytes, decoder.stream);
  decoder.atEnd = decoder.end == 0;
  return !decoder.atEnd;
}

// The next byte of the file, 255 after its end.
std::uint8_t NextByte(RunDecoder& decoder) {
  if (decoder.position == decoder.end && !Refill(decoder)) return 0xFF;
  return decoder.block[decoder.position++];
}

// Decodes exactly `count` bytes into `out`.
void DecodeBytes(RunDecoder& decoder, std::uint8_t* out, std::size_t count) {
  std::size_t done = std::min(decoder.runLeft, count);
  std::memset(out, decoder.runValue, done);
  decoder.runLeft -= done;
  while (done < count) {
    if (decoder.position == decoder.end && !Refill(decoder)) {
      std::memset(out + done, 0xFF, count - done);  // the end of the file: all 255
      return;
    }
    // Literal bytes, as many as the block and the scan line both hold.
    const std::uint8_t* source = decoder.block + decoder.position;
    const std::size_t limit = std::min(decoder.end - decoder.position, count - done);
    std::size_t literal = 0;
    while (literal < limit && source[literal] < 0xC0) {
      out[done + literal] = source[literal];
      ++literal;
    }
    done += literal;
    decoder.position += literal;
    if (literal == limit) continue;
    // A count byte: its low six bits repeat the next byte of the file.
    const std::size_t run = decoder.block[decoder.position++] & 0x3F;
    const std::uint8_t value = NextByte(decoder);
    const std::size_t fits = std::min(run, count - done);
    if (count - done >= 64)
      std::memset(out + done, value, 64);  // one fixed-size store is faster than a short call
    else
      std::memset(out + done, value, fits);
    done += fits;
    decoder.runLeft = run - fits;
    decoder.runValue = value;
  }
}

// Bit b of a byte (the most significant first) as byte b of 8, value 0 or 1: one
// table look-up expands eight one-bit pixels.
struct BitSpread {
  std::uint8_t bytes[256][8];
  constexpr BitSpread() : bytes{} {
    for (int value = 0; value < 256; ++value)
      for (int bit = 0; bit < 8; ++bit)
        bytes[value][bit] = static_cast<std::uint8_t>((value >> (7 - bit)) & 1);
  }
};
constexpr BitSpread kBitSpread;

// Decodes the pixel data into `image`, made for `layout` by LoadPcx (or, through
// ReadPcxPixels, by the caller). `line` holds one scan line, `block` the read block.
void DecodeImage(std::FILE* stream, DibImage* image, const PcxLayout& layout, std::uint8_t* line,
                 std::uint8_t* block) {
  RunDecoder decoder{stream, block, 0, 0, false, 0, 0};
  const std::size_t plane = static_cast<std::size_t>(layout.bytesPerLine);
  for (int y = 0; y < image->height; ++y) {
    std::uint8_t* row = image->pixels + static_cast<std::size_t>(image->stride) * y;
    if (layout.Is(8, 1)) {
      DecodeBytes(decoder, row, plane);  // the row padding beyond stays zero
    } else if (layout.Is(8, 3)) {
      DecodeBytes(decoder, line, 3 * plane);
      const std::uint8_t* red = line;
      const std::uint8_t* green = line + plane;
      const std::uint8_t* blue = line + 2 * plane;
      for (std::size_t x = 0; x < plane; ++x) {
        row[3 * x] = blue[x];
        row[3 * x + 1] = green[x];
        row[3 * x + 2] = red[x];
      }
    } else if (layout.Is(1, 1)) {
      DecodeBytes(decoder, line, plane);
      for (std::size_t b = 0; b < plane; ++b)
        std::memcpy(row + 8 * b, kBitSpread.bytes[line[b]], 8);
    } else {  // 1 bit x 4 planes: plane p gives bit p of each pixel's index
      DecodeBytes(decoder, line, 4 * plane);
      for (std::size_t b = 0; b < plane; ++b) {
        std::uint64_t pixels = 0;
        for (int p = 0; p < 4; ++p) {
          std::uint64_t bits;
          std::memcpy(&bits, kBitSpread.bytes[line[p * plane + b]], 8);
          pixels |= bits << p;  // each byte is 0 or 1, so no bit crosses into the next byte
        }
        std::memcpy(row + 8 * b, &pixels, 8);
      }
    }
  }
}

// The scan line and the read block in one allocation, released by the caller.
std::unique_ptr<std::uint8_t[]> DecodeBuffers(const PcxLayout& layout) {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow)
                                             std::uint8_t[layout.LineBytes() + kReadBlockBytes]);
}

// Everything of LoadPcx after the file is open; the caller closes it.
int LoadOpenPcx(DibImage* image, std::FILE* file) {
  std::uint8_t header[kHeaderBytes];
  if (std::fread(header, 1, kHeaderBytes, file) != kHeaderBytes) return Notice(kPcxHeaderErrorText);
  if (header[kManufacturerOffset] != 10 || header[kVersionOffset] != 5)
    return Notice(kPcxFormatErrorText);
  const PcxLayout layout{header[kBitsPerPixelOffset], header[kPlanesOffset],
                         Field16(header, kBytesPerLineOffset)};
  if (!layout.Known()) return Notice(kPcxFormatErrorText);
  const int ymin = Field16(header, kYminOffset);
  const int ymax = Field16(header, kYmaxOffset);
  if (layout.bytesPerLine <= 0 || ymax < ymin) return Notice(kPcxHeaderErrorText);

  // An 8-bit picture's file must be long enough to end in a palette section, and
  // a one-plane one takes its colours from there when the marker is in place. The
  // one-bit layouts carry their colours in the header (or have none), and a small
  // valid one is often shorter than the section: it is not looked for there.
  std::uint8_t palette[256][3];
  bool ownPalette = false;
  if (layout.bitsPerPixel == 8) {
    if (std::fseek(file, -kPaletteSectionBytes, SEEK_END) != 0) return Notice(kPcxPaletteErrorText);
    ownPalette = layout.planes == 1 && std::getc(file) == kPaletteMarker &&
                 std::fread(palette, 1, sizeof palette, file) == sizeof palette;
    if (std::fseek(file, static_cast<long>(kHeaderBytes), SEEK_SET) != 0)
      return Notice(kPcxPaletteErrorText);
  }

  const std::unique_ptr<std::uint8_t[]> buffers = DecodeBuffers(layout);
  if (buffers == nullptr) return Notice(kPixelMemoryText);

  // Colours. One-bit pictures become 8-bit indexed images with colours of their
  // own: black and white, or the header's 16 colours; the rest of the table keeps
  // the built-in colours so that every index shows something defined.
  int width = layout.bytesPerLine;
  int depth = 8;
  if (layout.Is(8, 1)) {
    if (ownPalette) std::memcpy(image->rgb, palette, sizeof palette);
    image->hasPalette = ownPalette ? 1 : 0;
  } else if (layout.Is(8, 3)) {
    depth = 24;
    image->hasPalette = 0;
  } else {
    width = 8 * layout.bytesPerLine;
    std::memcpy(image->rgb, DefaultPalette, sizeof image->rgb);
    if (layout.planes == 1) {
      std::memset(image->rgb[0], 0x00, 3);
      std::memset(image->rgb[1], 0xFF, 3);
    } else {
      std::memcpy(image->rgb, header + kColorMapOffset, 16 * 3);
    }
    image->hasPalette = 1;
  }
  if (CreateImage(image, width, ymax - ymin + 1, depth) == 0) return 0;  // it said why
  DecodeImage(file, image, layout, buffers.get(), buffers.get() + layout.LineBytes());
  return 1;
}

// The rule behind the message a refused file showed, for HanLastError.
std::string RefusalReason(const char* shown) {
  if (shown == kPcxHeaderErrorText)
    return "the header is short or impossible, or the data cut short";
  if (shown == kPcxFormatErrorText)
    return "not a version-5 PCX file of a layout that is read (8 bits x 1 or 3 planes, 1 bit x 1 "
           "or 4 planes)";
  if (shown == kPcxPaletteErrorText) return "an 8-bit picture shorter than its palette section";
  return "no memory for the picture";
}

}  // namespace

int LoadPcx(DibImage* image, const char* path) {
  if (path == nullptr) {  // no name: a file that does not open
    SetHanLastError("LoadPcx", "", "no file name given");
    return 0;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    SetHanLastError("LoadPcx", path, std::strerror(errno));
    return 0;
  }
  const int result = LoadOpenPcx(image, file);
  std::fclose(file);
  if (result == 0) SetHanLastError("LoadPcx", path, RefusalReason(LastNotice()));
  return result;
}

void ReadPcxPixels(std::FILE* stream, DibImage* image) {
  if (image->width <= 0 || image->pixels == nullptr) return;
  PcxLayout layout{8, 1, image->width};
  if (image->bpp == 24)
    layout.planes = 3;
  else if (image->bpp != 8)
    return;  // no layout of this depth is known: the pixels stay as they are
  const std::unique_ptr<std::uint8_t[]> buffers = DecodeBuffers(layout);
  if (buffers == nullptr) return;
  DecodeImage(stream, image, layout, buffers.get(), buffers.get() + layout.LineBytes());
}
