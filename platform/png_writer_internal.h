// Writing PNG files (libpng): the one place that does, for the headless
// backend's screenshots, the snapshot tool and the image toolkit's
// SaveImagePng and SaveControlPng. Threads: any thread, each on files and
// pixels of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the bytes of PngRows are laid out.
enum PngRowFormat {
  PNG_ROWS_INDEXED,  // one byte a pixel, an index into `palette`
  PNG_ROWS_BGR,      // three bytes a pixel: blue, green, red
  PNG_ROWS_XRGB,     // a 32-bit word a pixel, 0x00RRGGBB (the top byte is ignored)
};

// A picture held as rows of bytes somewhere else.
struct PngRows {
  int width;                      // pixels, positive
  int height;                     // pixels, positive
  PngRowFormat format;            //
  const std::uint8_t* pixels;     // row 0 first
  std::ptrdiff_t stride;          // bytes from one row to the next, at least a row's bytes
  const std::uint8_t* palette;    // PNG_ROWS_INDEXED: red, green, blue of each entry
  int paletteEntries;             // PNG_ROWS_INDEXED: 1..256; 2 or fewer make a 1-bit PNG
  const std::uint8_t* colourKey;  // PNG_ROWS_BGR: null, or red, green, blue of the one
                                  // colour that is written fully transparent
};

// Writes the picture to `path` as a PNG: a palette PNG of paletteEntries colours
// (1, 2, 4 or 8 bits a pixel, as few as the entries need), an 8-bit RGB PNG, or,
// with a colour key, an 8-bit RGB PNG that marks the key's colour transparent
// (a tRNS chunk).
// An existing file is replaced. Returns true, or false with `error` set to
// "why" (the system's reason, or what is wrong with the picture) when the
// picture is not one or the file cannot be written in full; a regular file left
// half written is removed (a device or pipe given as `path` is left alone).
bool WritePngRows(const std::string& path, const PngRows& picture, std::string& error);

// Writes `width` x `height` pixels, row after row from the top, each 0x00RRGGBB
// (the top byte is ignored), to `path` as an 8-bit RGB PNG (WritePngRows with
// PNG_ROWS_XRGB). Returns true, or false with `error` set to "path: why" when
// the sizes do not match the pixels or the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string& error);
