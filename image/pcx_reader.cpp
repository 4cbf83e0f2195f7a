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
//   - before anything is allocated, the header's image data must fit in the file
//     at the best ratio its encoding allows (a run-length pair codes at most 63
//     bytes in 2, plain data 1 in 1), so a tiny file cannot ask for a huge image;
//   - the image data may end anywhere: LoadPcx then refuses the picture, and an
//     8-bit one-plane picture's data ends where its palette section starts;
//     LoadPcx decodes into a record of its own and hands it over only when every
//     scan line is whole, so a refused picture leaves the caller's record as it was.
//     (ReadPcxPixels, which cannot refuse, decodes every missing byte as 255.)
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/image.h"
#include "image/image_texts_internal.h"
#include "platform/data_file_internal.h"
#include "platform/last_error_internal.h"

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr long kPaletteSectionBytes = 769;  // marker byte and 256 x 3 colour bytes
constexpr int kPaletteMarker = 12;
constexpr std::size_t kReadBlockBytes = 64 * 1024;

// Where the header keeps what the reader uses.
constexpr int kManufacturerOffset = 0;
constexpr int kVersionOffset = 1;
constexpr int kEncodingOffset = 2;
constexpr int kBitsPerPixelOffset = 3;
constexpr int kYminOffset = 6;
constexpr int kYmaxOffset = 10;
constexpr int kColorMapOffset = 16;
constexpr int kPlanesOffset = 65;
constexpr int kBytesPerLineOffset = 66;

// Values of the encoding byte.
constexpr int kPlainEncoding = 0;
constexpr int kRunLengthEncoding = 1;

// How the scan lines of a file are laid out.
struct PcxLayout {
  int bitsPerPixel;  // per plane
  int planes;
  int bytesPerLine;  // per plane
  bool plain;        // scan lines stored as they are, not run-length encoded

  bool Is(int bits, int planeCount) const { return bitsPerPixel == bits && planes == planeCount; }
  bool Known() const { return Is(8, 1) || Is(8, 3) || Is(1, 1) || Is(1, 4); }
  std::size_t LineBytes() const { return static_cast<std::size_t>(bytesPerLine) * planes; }
};

int Field16(const std::uint8_t* header, int offset) {
  return static_cast<std::int16_t>(header[offset] | header[offset + 1] << 8);
}

// Decoding from a block buffer of our own: one fread a block instead of a locked
// library call a byte.
struct RunDecoder {
  std::FILE* stream;
  std::uint8_t* block;
  std::size_t position;
  std::size_t end;
  std::uint64_t dataLeft;  // bytes of image data not yet read into the block
  bool atEnd;              // no more image data: all that follows decodes as 255
  bool ranOut;             // a byte was wanted after the end of the image data
  bool plain;              // the data is stored plain: every byte stands for itself
  std::size_t runLeft;     // the part of a run that did not fit the last scan line
  std::uint8_t runValue;   // and its byte
};

RunDecoder MakeDecoder(std::FILE* stream, std::uint8_t* block, std::uint64_t dataBytes,
                       bool plain) {
  return RunDecoder{stream, block, 0, 0, dataBytes, false, false, plain, 0, 0};
}

bool Refill(RunDecoder& decoder) {
  if (!decoder.atEnd) {
    decoder.position = 0;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlockBytes, decoder.dataLeft));
    decoder.end = wanted > 0 ? std::fread(decoder.block, 1, wanted, decoder.stream) : 0;
    decoder.dataLeft -= decoder.end;
    decoder.atEnd = decoder.end == 0;
  }
  decoder.ranOut = decoder.ranOut || decoder.atEnd;
  return !decoder.atEnd;
}

// The next byte of the data, 255 after its end.
std::uint8_t NextByte(RunDecoder& decoder) {
  if (decoder.position == decoder.end && !Refill(decoder)) return 0xFF;
  return decoder.block[decoder.position++];
}

// Copies `count` bytes of plain data into `out`.
void CopyPlainBytes(RunDecoder& decoder, std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (decoder.position == decoder.end && !Refill(decoder)) {
      std::memset(out + done, 0xFF, count - done);  // the end of the data: all 255
      return;
    }
    const std::size_t part = std::min(decoder.end - decoder.position, count - done);
    std::memcpy(out + done, decoder.block + decoder.position, part);
    decoder.position += part;
    done += part;
  }
}

// Copies the 16 bytes at `in` to `at` and returns how many of them come before
// the first count byte (a byte of 0xC0 and up): 16 when there is none.
std::size_t LiteralsAhead(const std::uint8_t* in, std::uint8_t* at) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
  const auto counts = static_cast<unsigned>(_mm_movemask_epi8(
      _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(static_cast<char>(0xC0))), bytes)));
  return counts == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(counts));
#else
  std::memcpy(at, in, 16);
  std::size_t literal = 0;
  while (literal < 16 && in[literal] < 0xC0) ++literal;
  return literal;
#endif
}

// Decodes exactly `count` bytes into `out`.
void DecodeBytes(RunDecoder& decoder, std::uint8_t* out, std::size_t count) {
  if (decoder.plain) return CopyPlainBytes(decoder, out, count);
  std::size_t done = std::min(decoder.runLeft, count);
  std::memset(out, decoder.runValue, done);
  decoder.runLeft -= done;
  while (done < count) {
    if (decoder.position == decoder.end && !Refill(decoder)) {
      std::memset(out + done, 0xFF, count - done);  // the end of the data: all 255
      return;
    }
    // The fast loop, while the block holds a whole 16-byte look and a code's pair
    // after it, and the scan line has room for a 64-byte store: 16 bytes looked
    // at and copied a turn, the literals before the first count byte standing
    // (the rest is written over later), and a run stored 64 bytes wide. It stops
    // before either margin is crossed; the careful loop below does the rest.
    if (decoder.end - decoder.position >= 18 && count - done >= 64) {
      const std::uint8_t* in = decoder.block + decoder.position;
      const std::uint8_t* const inLast = decoder.block + decoder.end - 18;
      std::uint8_t* const outLast = out + count - 64;
      std::uint8_t* at = out + done;
      std::uint8_t value = decoder.runValue;
      std::size_t left = 0;
      while (in <= inLast && at <= outLast) {
        const std::size_t literal = LiteralsAhead(in, at);
        at += literal;
        in += literal;
        if (literal == 16) continue;
        if (at > outLast) break;  // no room for a wide run store: the careful loop takes it
        const std::size_t run = in[0] & 0x3F;
        value = in[1];
        std::memset(at, value, 64);
        in += 2;
        const auto room = static_cast<std::size_t>(out + count - at);
        if (run > room) {  // it goes on in the next scan line
          left = run - room;
          at = out + count;
          break;
        }
        at += run;
      }
      decoder.position = static_cast<std::size_t>(in - decoder.block);
      done = static_cast<std::size_t>(at - out);
      decoder.runLeft = left;
      decoder.runValue = value;
      if (done == count) break;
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
// ReadPcxPixels, by the caller). `line` holds one scan line. Returns false when
// the decoder's data ended before the last scan line was whole (the missing
// bytes are then 255).
bool DecodeImage(RunDecoder& decoder, DibImage* image, const PcxLayout& layout,
                 std::uint8_t* line) {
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
  return !decoder.ranOut;
}

// The scan line and the read block in one allocation, released by the caller.
std::unique_ptr<std::uint8_t[]> DecodeBuffers(const PcxLayout& layout) {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow)
                                             std::uint8_t[layout.LineBytes() + kReadBlockBytes]);
}

// Bytes from `offset` to the end of the file, or -1 when the file cannot tell.
long BytesAfter(std::FILE* file, long offset) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  return size < 0 ? -1 : std::max(0L, size - offset);
}

// True when `dataBytes` bytes of file can hold the image data of `height` scan
// lines even at the best ratio of the encoding.
bool DataCanFit(const PcxLayout& layout, int height, long dataBytes) {
  const std::uint64_t needed = static_cast<std::uint64_t>(layout.LineBytes()) * height;
  const std::uint64_t have = static_cast<std::uint64_t>(dataBytes);
  return layout.plain ? have >= needed : have * 63 >= needed * 2;
}

// Everything of LoadPcx after the file is open; the caller closes it. The picture
// is made in a record of its own, handed over to `image` only when it is whole.
int LoadOpenPcx(DibImage* image, std::FILE* file) {
  std::uint8_t header[kHeaderBytes];
  if (std::fread(header, 1, kHeaderBytes, file) != kHeaderBytes) return Notice(kPcxHeaderErrorText);
  if (header[kManufacturerOffset] != 10 || header[kVersionOffset] != 5)
    return Notice(kPcxFormatErrorText);
  const int encoding = header[kEncodingOffset];
  const PcxLayout layout{header[kBitsPerPixelOffset], header[kPlanesOffset],
                         Field16(header, kBytesPerLineOffset), encoding == kPlainEncoding};
  if (!layout.Known()) return Notice(kPcxFormatErrorText);
  const int ymin = Field16(header, kYminOffset);
  const int ymax = Field16(header, kYmaxOffset);
  if (layout.bytesPerLine <= 0 || ymax < ymin ||
      (encoding != kPlainEncoding && encoding != kRunLengthEncoding))
    return Notice(kPcxHeaderErrorText);
  const int height = ymax - ymin + 1;

  // A 256-colour picture's file must be long enough to end in a palette section,
  // and takes its colours from there when the marker is in place; its image data
  // then ends where the section starts. The other layouts never read the section,
  // and small valid pictures of theirs are often shorter than it.
  std::uint8_t palette[256][3];
  bool ownPalette = false;
  if (layout.Is(8, 1)) {
    if (std::fseek(file, -kPaletteSectionBytes, SEEK_END) != 0) return Notice(kPcxPaletteErrorText);
    ownPalette = std::getc(file) == kPaletteMarker &&
                 std::fread(palette, 1, sizeof palette, file) == sizeof palette;
  }
  const long dataEnd = static_cast<long>(kHeaderBytes) + (ownPalette ? kPaletteSectionBytes : 0);
  const long dataBytes = BytesAfter(file, dataEnd);
  if (dataBytes < 0 || !DataCanFit(layout, height, dataBytes)) return Notice(kPcxHeaderErrorText);
  if (std::fseek(file, static_cast<long>(kHeaderBytes), SEEK_SET) != 0)
    return Notice(kPcxHeaderErrorText);

  const std::unique_ptr<std::uint8_t[]> buffers = DecodeBuffers(layout);
  if (buffers == nullptr) return Notice(kPixelMemoryText);

  // Colours. One-bit pictures become 8-bit indexed images with colours of their
  // own: black and white, or the header's 16 colours; the rest of the table keeps
  // the built-in colours so that every index shows something defined.
  DibImage picture{};
  int width = layout.bytesPerLine;
  int depth = 8;
  if (layout.Is(8, 1)) {
    if (ownPalette) std::memcpy(picture.rgb, palette, sizeof palette);
    picture.hasPalette = ownPalette ? 1 : 0;
  } else if (layout.Is(8, 3)) {
    depth = 24;
  } else {
    width = 8 * layout.bytesPerLine;
    std::memcpy(picture.rgb, DefaultPalette, sizeof picture.rgb);
    if (layout.planes == 1) {
      std::memset(picture.rgb[0], 0x00, 3);
      std::memset(picture.rgb[1], 0xFF, 3);
    } else {
      std::memcpy(picture.rgb, header + kColorMapOffset, 16 * 3);
    }
    picture.hasPalette = 1;
  }
  if (CreateImage(&picture, width, height, depth) == 0) return 0;  // it said why
  RunDecoder decoder = MakeDecoder(file, buffers.get() + layout.LineBytes(),
                                   static_cast<std::uint64_t>(dataBytes), layout.plain);
  if (!DecodeImage(decoder, &picture, layout, buffers.get())) {
    FreeImage(&picture);
    return Notice(kPcxHeaderErrorText);  // cut short: the picture is not all there
  }
  FreeImage(image);
  *image = picture;
  return 1;
}

// The rule behind the message a refused file showed, for HanLastError.
std::string RefusalReason(const char* shown) {
  if (shown == kPcxHeaderErrorText)
    return "the header is short or impossible, asks for more data than the file holds, or the "
           "data is cut short";
  if (shown == kPcxFormatErrorText)
    return "not a version-5 PCX file of a layout that is read (8 bits x 1 or 3 planes, 1 bit x 1 "
           "or 4 planes)";
  if (shown == kPcxPaletteErrorText) return "a 256-colour picture shorter than its palette section";
  return "no memory for the picture";
}

}  // namespace

int LoadPcx(DibImage* image, const char* path) {
  if (path == nullptr) {  // no name: a file that does not open
    SetHanLastError("LoadPcx", "", "no file name given");
    return 0;
  }
  std::FILE* file = OpenDataFile(path);  // null too for what is no regular file
  if (file == nullptr) {
    SetHanLastError("LoadPcx", path, DataFileOpenError(errno));
    return 0;
  }
  const int result = LoadOpenPcx(image, file);
  std::fclose(file);
  if (result == 0) SetHanLastError("LoadPcx", path, RefusalReason(LastNotice()));
  return result;
}

void ReadPcxPixels(std::FILE* stream, DibImage* image) {
  if (image->width <= 0 || image->pixels == nullptr) return;
  PcxLayout layout{8, 1, image->width, false};
  if (image->bpp == 24)
    layout.planes = 3;
  else if (image->bpp != 8)
    return;  // no layout of this depth is known: the pixels stay as they are
  const std::unique_ptr<std::uint8_t[]> buffers = DecodeBuffers(layout);
  if (buffers == nullptr) return;
  RunDecoder decoder = MakeDecoder(stream, buffers.get() + layout.LineBytes(), UINT64_MAX, false);
  DecodeImage(decoder, image, layout, buffers.get());
}
