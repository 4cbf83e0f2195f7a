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
//     sequence. The decoder stores every code's value 64 bytes wide, so a scan
//     line is only decoded where 64 writable bytes follow it that hold nothing
//     yet: the line buffer's own slack, or image rows still to be decoded (a row's
//     padding is made zero again after it); nothing is ever written past the
//     image or the buffer;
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
// Writable bytes the decoder needs past the end of a scan line: a code's value
// is stored 64 bytes wide whatever its length.
constexpr std::size_t kLineSlack = 64;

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
  bool longLiterals;       // the last scan line had long stretches of literals
};

RunDecoder MakeDecoder(std::FILE* stream, std::uint8_t* block, std::uint64_t dataBytes,
                       bool plain) {
  return RunDecoder{stream, block, 0, 0, dataBytes, false, false, plain, 0, 0, false};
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

// Stores `value` in the 64 bytes at `at`: four 16-byte stores.
inline void Store64(std::uint8_t* at, std::uint8_t value) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_set1_epi8(static_cast<char>(value));
  for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16 * k), bytes);
#else
  std::memset(at, value, 64);
#endif
}

// Where a fast loop stands: the next byte of data, the next byte of the scan
// line, the value of the last code, and the runs it has decoded.
struct FastPosition {
  const std::uint8_t* in;
  std::uint8_t* at;
  std::uint8_t value;
  std::size_t runs;
};

// A code a turn with no branch on its kind, while the data holds a whole code
// (two bytes) before `inEnd` and the line has not reached `lineEnd`. A literal
// stands for itself, a count byte (0xC0 and up) for its low six bits of the byte
// after it; either way the value is stored 64 bytes wide (the slack takes what
// passes the line) and the line advanced by the code's length. Best when literals
// and runs alternate.
FastPosition DecodeByCode(FastPosition p, const std::uint8_t* inEnd, const std::uint8_t* lineEnd) {
  while (p.at < lineEnd && p.in + 1 < inEnd) {
    // Arithmetic rather than a condition, so that the compiler makes no branch
    // of it: a branch on the kind of each code is mispredicted all the time.
    const std::size_t code = p.in[0];
    const std::size_t isRun = (code + 0x40) >> 8;  // 1 for 0xC0 and up, else 0
    p.value = p.in[isRun];
    Store64(p.at, p.value);
    p.at += 1 ^ ((1 ^ (code & 0x3F)) & (0 - isRun));  // the run's length, or 1
    p.in += 1 + isRun;
    p.runs += isRun;
  }
  return p;
}

// 16 bytes looked at and copied a turn, the literals before the first count byte
// standing (the rest is written over later), then that code's run stored 64 bytes
// wide; while the data holds the 16 bytes and a code's pair after them. Best for
// long stretches of literals.
FastPosition DecodeBySpan(FastPosition p, const std::uint8_t* inEnd, const std::uint8_t* lineEnd) {
  while (p.at < lineEnd && inEnd - p.in >= 18) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.at), bytes);
    const auto counts = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(static_cast<char>(0xC0))), bytes)));
    std::size_t literal = counts == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(counts));
#else
    std::memcpy(p.at, p.in, 16);
    std::size_t literal = 0;
    while (literal < 16 && p.in[literal] < 0xC0) ++literal;
#endif
    // Literals past the line's end belong to the next scan line.
    literal = std::min(literal, static_cast<std::size_t>(lineEnd - p.at));
    p.at += literal;
    p.in += literal;
    if (literal == 16 || p.at == lineEnd || p.in[0] < 0xC0) continue;
    p.value = p.in[1];
    Store64(p.at, p.value);
    p.at += p.in[0] & 0x3F;
    p.in += 2;
    ++p.runs;
  }
  return p;
}

// Decodes exactly `count` bytes into `out`, which must have kLineSlack writable
// bytes after them; what is left there is undefined. Each scan line takes the
// fast loop that suits the one before it.
void DecodeBytes(RunDecoder& decoder, std::uint8_t* out, std::size_t count) {
  if (decoder.plain) return CopyPlainBytes(decoder, out, count);
  std::size_t done = std::min(decoder.runLeft, count);
  std::memset(out, decoder.runValue, done);
  decoder.runLeft -= done;
  std::uint8_t* const lineEnd = out + count;
  std::size_t dataUsed = 0, runs = 0;
  while (done < count) {
    if (decoder.position == decoder.end && !Refill(decoder)) {
      std::memset(out + done, 0xFF, count - done);  // the end of the data: all 255
      return;
    }
    const std::uint8_t* const first = decoder.block + decoder.position;
    const std::uint8_t* const inEnd = decoder.block + decoder.end;
    const FastPosition start{first, out + done, 0, 0};
    const FastPosition p = decoder.longLiterals ? DecodeBySpan(start, inEnd, lineEnd)
                                                : DecodeByCode(start, inEnd, lineEnd);
    decoder.position = static_cast<std::size_t>(p.in - decoder.block);
    dataUsed += static_cast<std::size_t>(p.in - first);
    runs += p.runs;
    if (p.at >= lineEnd) {  // only a run passes the end: its rest goes on in the next line
      decoder.runLeft = static_cast<std::size_t>(p.at - lineEnd);
      decoder.runValue = p.value;
      break;
    }
    done = static_cast<std::size_t>(p.at - out);
    if (decoder.position == decoder.end) continue;
    // The block's last bytes, one code at a time: a count byte's value may be in
    // the next block.
    const std::uint8_t code = decoder.block[decoder.position++];
    ++dataUsed;
    if (code < 0xC0) {
      out[done++] = code;
      continue;
    }
    const std::size_t run = code & 0x3F;
    const std::uint8_t runValue = NextByte(decoder);
    const std::size_t fits = std::min(run, count - done);
    Store64(out + done, runValue);
    done += fits;
    decoder.runLeft = run - fits;
    decoder.runValue = runValue;
  }
  // Literals take one byte of data, runs two: more than three literals a run on
  // average favour the span loop.
  decoder.longLiterals = dataUsed > 5 * runs;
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
// ReadPcxPixels, by the caller). `line` holds one scan line and its slack.
// Returns false when the decoder's data ended before the last scan line was
// whole (the missing bytes are then 255).
bool DecodeImage(RunDecoder& decoder, DibImage* image, const PcxLayout& layout,
                 std::uint8_t* line) {
  const std::size_t plane = static_cast<std::size_t>(layout.bytesPerLine);
  const auto stride = static_cast<std::size_t>(image->stride);
  const std::size_t imageBytes = stride * static_cast<std::size_t>(image->height);
  for (int y = 0; y < image->height; ++y) {
    std::uint8_t* row = image->pixels + stride * static_cast<std::size_t>(y);
    if (layout.Is(8, 1)) {
      // Straight into the image while the rows after this one give the slack
      // (they are decoded later); the last rows through the line buffer. The
      // row's padding is made zero again.
      if (imageBytes - stride * static_cast<std::size_t>(y) - plane >= kLineSlack) {
        DecodeBytes(decoder, row, plane);
      } else {
        DecodeBytes(decoder, line, plane);
        std::memcpy(row, line, plane);
      }
      if (stride > plane) std::memset(row + plane, 0, stride - plane);  // an earlier row's slack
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

// The scan line, its slack and the read block in one allocation, released by the caller.
std::unique_ptr<std::uint8_t[]> DecodeBuffers(const PcxLayout& layout) {
  return std::unique_ptr<std::uint8_t[]>(
      new (std::nothrow) std::uint8_t[layout.LineBytes() + kLineSlack + kReadBlockBytes]);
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
  RunDecoder decoder = MakeDecoder(file, buffers.get() + layout.LineBytes() + kLineSlack,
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
  RunDecoder decoder =
      MakeDecoder(stream, buffers.get() + layout.LineBytes() + kLineSlack, UINT64_MAX, false);
  DecodeImage(decoder, image, layout, buffers.get());
}
