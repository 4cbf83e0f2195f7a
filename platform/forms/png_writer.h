// Writing pictures of the client area as PNG files (libpng), for the headless
// backend's screenshots and the snapshot tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `width` x `height` pixels, row after row from the top, each 0x00RRGGBB
// (the top byte is ignored), to `path` as an 8-bit RGB PNG. Returns true, or
// false with `error` set when the sizes do not match the pixels or the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string& error);
