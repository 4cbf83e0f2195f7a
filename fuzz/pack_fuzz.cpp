// Feeds the glyph pack reader packs of any bytes and any length. A pack it accepts
// is then used as the drawing calls use it: every glyph of its index looked up and
// its rows read whole, and code points around them looked up too. A read outside
// the input (the address sanitizer) or a glyph count that the index contradicts
// stops the run.
//
// Input: the pack itself, copied to a buffer of exactly its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/hanbitmap_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  const std::vector<std::uint8_t> pack(data, data + size);
  const std::uint8_t* bytes = pack.empty() ? nullptr : pack.data();
  const std::uint32_t count = han_core_pack_check(bytes, static_cast<std::uint32_t>(size));
  if (count == 0) return 0;
  const int height = han_core_pack_height(bytes);
  if (height < 1 || height > 16) std::abort();
  unsigned sum = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes + 16 + 8 * static_cast<std::size_t>(i);
    const std::uint32_t codepoint = entry[0] | entry[1] << 8 | entry[2] << 16;
    for (std::uint32_t probe : {codepoint, codepoint + 1, codepoint - 1}) {
      const std::uint8_t* rows = nullptr;
      const int width = han_core_pack_glyph(bytes, probe, &rows);
      if (probe == codepoint && width == 0) std::abort();  // the index holds it
      if (width != 0 && width != 8 && width != 16) std::abort();
      for (int b = 0; b < height * width / 8; ++b) sum += rows[b];
    }
  }
  return static_cast<int>(sum & 0);
}
