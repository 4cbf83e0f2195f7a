// What a hanbitmap::Font holds, for the API's own sources.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "api/hanbitmap/hanbitmap.hpp"
#include "core/hanbitmap_core.h"

namespace hanbitmap::detail {

struct FontData {
  std::vector<std::uint8_t> han;                 // the Hangul font file's 11,008 bytes
  std::vector<std::uint8_t> eng;                 // the English font file's 1,536 bytes
  std::vector<std::vector<std::uint8_t>> packs;  // checked glyph packs
  HanCoreFont core{};                            // the core's view of the bytes above
};

struct FontMaker {
  static Font Make(std::shared_ptr<const FontData> data) { return Font(std::move(data)); }
};

// The advance of a code point in `font`, for the core's line breaker.
int CoreAdvance(const void* font, std::uint32_t codepoint);

}  // namespace hanbitmap::detail
