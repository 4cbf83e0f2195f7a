// A reader of X window dumps (the files xwd writes), for comparing what the real
// window showed with the headless backend's picture of the same state.
//
// The file: a header of 25 big-endian 32-bit fields (the first is the header's
// size, which also covers the window's name after the fields), then `ncolors`
// colour entries of 12 bytes, then the pixels, `bytes_per_line` bytes a row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XwdPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row after row from the top
};

// Reads a ZPixmap dump of a TrueColor or DirectColor window of 16, 24 or 32 bits
// per pixel. Returns true, or false with `error` saying what the file lacks.
bool ReadXwd(const std::string& bytes, XwdPicture& picture, std::string& error);
