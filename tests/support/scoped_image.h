// A DibImage for one test: made on construction, released on destruction.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "image/image.h"

struct Image {
  DibImage d{};
  Image(int width, int height, int bpp) { EXPECT_EQ(CreateImage(&d, width, height, bpp), 1); }
  ~Image() { FreeImage(&d); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  // The first byte of pixel (x, y).
  std::uint8_t* At(int x, int y) { return d.pixels + y * d.stride + x * (d.bpp / 8); }
  void Fill(std::uint8_t value) { std::memset(d.pixels, value, d.size); }
};
