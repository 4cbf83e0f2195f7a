// A small PCX writer for our own pictures: the demo's "Test.Pcx", the fixtures of
// the reader's tests, the benchmark's pictures and the fuzzer's seeds.
//
// It writes version-5 run-length encoded files in the four layouts the reader
// decodes (8 bits x 1 plane with a 256-colour palette section, 8 bits x 3 planes,
// 1 bit x 1 plane, 1 bit x 4 planes), and its pieces (header, runs, palette
// section) can be put together by hand to make deliberately odd files.
//
// File layout written: a 128-byte header (16-bit fields little-endian), then for
// each scan line, plane after plane, bytes-per-line bytes of each plane, run-length
// encoded one scan line at a time; an 8-bit one-plane picture may end with the
// marker byte 12 and 768 bytes of red, green, blue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Interface
// ---------------------------------------------------------------------------

// Every field of the 128-byte header. 16-bit fields are signed, as the reader
// takes them; set any of them to anything for a hostile file.
struct PcxHeader {
  std::uint8_t manufacturer = 10;
  std::uint8_t version = 5;
  std::uint8_t encoding = 1;      // 1: run-length encoded
  std::uint8_t bitsPerPixel = 8;  // per plane
  std::int16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  std::int16_t hdpi = 72, vdpi = 72;
  std::uint8_t colorMap[16][3] = {};  // the 16-colour palette of 1- and 4-plane pictures
  std::uint8_t reserved = 0;
  std::uint8_t planes = 1;
  std::int16_t bytesPerLine = 0;  // per plane
  std::int16_t paletteInfo = 1;   // 1: colour, 2: grey
  std::int16_t hScreen = 0, vScreen = 0;
};

// A header for a width x height picture (origin 0, 0) of the given layout, with
// bytes per line rounded up to an even count, as PCX writers do.
inline PcxHeader MakePcxHeader(int width, int height, int bitsPerPixel, int planes);

// The 128 header bytes.
inline std::string EncodePcxHeader(const PcxHeader& header);

// Run-length encodes `count` bytes and appends them to `out`: runs of up to 63
// equal bytes become a count byte (0xC0 | n) and the byte; a single byte below
// 0xC0 stands for itself, and a single byte of 0xC0 or more is written as a run
// of one. Runs never reach past `count` bytes, so encode one scan line a call.
inline void AppendPcxRuns(std::string& out, const std::uint8_t* bytes, std::size_t count);

// The 769-byte palette section: the marker 12 and 256 colours red, green, blue.
inline std::string EncodePcxPalette(const std::uint8_t (*rgb)[3]);

// Whole files. Pixels are given top row first, `width` a row, without padding.
//
// 8 bits x 1 plane: `indexes` one byte a pixel; `rgb` (256 entries) is written as
// the palette section, or no section when null. `bytesPerLine` 0 picks width
// rounded up to even; a larger value pads each scan line with zeros.
inline std::string MakePcx8(int width, int height, const std::uint8_t* indexes,
                            const std::uint8_t (*rgb)[3], int bytesPerLine = 0);
// 8 bits x 3 planes: `rgbPixels` three bytes a pixel, red, green, blue.
inline std::string MakePcx24(int width, int height, const std::uint8_t* rgbPixels,
                             int bytesPerLine = 0);
// 1 bit x 1 plane: `bits` one byte a pixel, 0 (black) or non-zero (white).
inline std::string MakePcx1(int width, int height, const std::uint8_t* bits);
// 1 bit x 4 planes: `indexes` one byte a pixel, 0..15, into `palette16`, which is
// written into the header's colour map. Plane p holds bit p of each index.
inline std::string MakePcx4Planes(int width, int height, const std::uint8_t* indexes,
                                  const std::uint8_t (*palette16)[3]);

// Writes `bytes` to `path`; returns false when the file cannot be written.
inline bool SavePcxFile(const std::string& path, const std::string& bytes);

// ---------------------------------------------------------------------------
// Implementation
// ---------------------------------------------------------------------------

namespace pcx_encoder_detail {

inline void Put16(std::string& out, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<char>(bits & 0xFF));
  out.push_back(static_cast<char>(bits >> 8));
}

inline int EvenBytes(int bytes) { return bytes + (bytes & 1); }

// Encodes the scan lines of `lines` (height x planes x bytesPerLine bytes) after the header.
inline std::string Finish(const PcxHeader& header, const std::vector<std::uint8_t>& lines,
                          int height) {
  std::string out = EncodePcxHeader(header);
  const std::size_t line = static_cast<std::size_t>(header.bytesPerLine) * header.planes;
  for (int y = 0; y < height; ++y) AppendPcxRuns(out, lines.data() + line * y, line);
  return out;
}

}  // namespace pcx_encoder_detail

inline PcxHeader MakePcxHeader(int width, int height, int bitsPerPixel, int planes) {
  PcxHeader header;
  header.bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
  header.planes = static_cast<std::uint8_t>(planes);
  header.xmax = static_cast<std::int16_t>(width - 1);
  header.ymax = static_cast<std::int16_t>(height - 1);
  const int bytes = (width * bitsPerPixel + 7) / 8;
  header.bytesPerLine = static_cast<std::int16_t>(pcx_encoder_detail::EvenBytes(bytes));
  return header;
}

inline std::string EncodePcxHeader(const PcxHeader& header) {
  using pcx_encoder_detail::Put16;
  std::string out;
  out.push_back(static_cast<char>(header.manufacturer));
  out.push_back(static_cast<char>(header.version));
  out.push_back(static_cast<char>(header.encoding));
  out.push_back(static_cast<char>(header.bitsPerPixel));
  Put16(out, header.xmin);
  Put16(out, header.ymin);
  Put16(out, header.xmax);
  Put16(out, header.ymax);
  Put16(out, header.hdpi);
  Put16(out, header.vdpi);
  for (const auto& colour : header.colorMap)
    for (std::uint8_t component : colour) out.push_back(static_cast<char>(component));
  out.push_back(static_cast<char>(header.reserved));
  out.push_back(static_cast<char>(header.planes));
  Put16(out, header.bytesPerLine);
  Put16(out, header.paletteInfo);
  Put16(out, header.hScreen);
  Put16(out, header.vScreen);
  out.resize(128, '\0');  // filler
  return out;
}

inline void AppendPcxRuns(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    const std::uint8_t value = bytes[i];
    std::size_t run = 1;
    while (i + run < count && run < 63 && bytes[i + run] == value) ++run;
    if (run > 1 || value >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
    out.push_back(static_cast<char>(value));
    i += run;
  }
}

inline std::string EncodePcxPalette(const std::uint8_t (*rgb)[3]) {
  std::string out(1, '\x0C');
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) out.push_back(static_cast<char>(rgb[i][c]));
  return out;
}

inline std::string MakePcx8(int width, int height, const std::uint8_t* indexes,
                            const std::uint8_t (*rgb)[3], int bytesPerLine) {
  PcxHeader header = MakePcxHeader(width, height, 8, 1);
  if (bytesPerLine > 0) header.bytesPerLine = static_cast<std::int16_t>(bytesPerLine);
  const std::size_t line = static_cast<std::size_t>(header.bytesPerLine);
  std::vector<std::uint8_t> lines(line * height, 0);
  const int copied = width < header.bytesPerLine ? width : header.bytesPerLine;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < copied; ++x)
      lines[line * y + x] = indexes[static_cast<std::size_t>(width) * y + x];
  std::string out = pcx_encoder_detail::Finish(header, lines, height);
  if (rgb != nullptr) out += EncodePcxPalette(rgb);
  return out;
}

inline std::string MakePcx24(int width, int height, const std::uint8_t* rgbPixels,
                             int bytesPerLine) {
  PcxHeader header = MakePcxHeader(width, height, 8, 3);
  if (bytesPerLine > 0) header.bytesPerLine = static_cast<std::int16_t>(bytesPerLine);
  const std::size_t plane = static_cast<std::size_t>(header.bytesPerLine);
  std::vector<std::uint8_t> lines(plane * 3 * height, 0);
  const int copied = width < header.bytesPerLine ? width : header.bytesPerLine;
  for (int y = 0; y < height; ++y)
    for (int c = 0; c < 3; ++c)
      for (int x = 0; x < copied; ++x)
        lines[plane * (3 * y + c) + x] =
            rgbPixels[(static_cast<std::size_t>(width) * y + x) * 3 + c];
  return pcx_encoder_detail::Finish(header, lines, height);
}

inline std::string MakePcx1(int width, int height, const std::uint8_t* bits) {
  const PcxHeader header = MakePcxHeader(width, height, 1, 1);
  const std::size_t line = static_cast<std::size_t>(header.bytesPerLine);
  std::vector<std::uint8_t> lines(line * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bits[static_cast<std::size_t>(width) * y + x] != 0)
        lines[line * y + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  return pcx_encoder_detail::Finish(header, lines, height);
}

inline std::string MakePcx4Planes(int width, int height, const std::uint8_t* indexes,
                                  const std::uint8_t (*palette16)[3]) {
  PcxHeader header = MakePcxHeader(width, height, 1, 4);
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) header.colorMap[i][c] = palette16[i][c];
  const std::size_t plane = static_cast<std::size_t>(header.bytesPerLine);
  std::vector<std::uint8_t> lines(plane * 4 * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int index = indexes[static_cast<std::size_t>(width) * y + x];
      for (int p = 0; p < 4; ++p)
        if (index & (1 << p))
          lines[plane * (4 * y + p) + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  return pcx_encoder_detail::Finish(header, lines, height);
}

inline bool SavePcxFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
