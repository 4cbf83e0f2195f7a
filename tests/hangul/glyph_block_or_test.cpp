// The forms of the glyph block OR give the same bytes, from blocks at any
// alignment, and never touch a byte beside the target block.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hangul/glyph_block_or_internal.h"

namespace {

TEST(GlyphBlockOrTest, EveryFormGivesThePlainOrAtAnyAlignment) {
  const GlyphBlockOrForm* forms = nullptr;
  const int count = GlyphBlockOrForms(&forms);
  ASSERT_GE(count, 1);
  std::mt19937 random(11);
  std::vector<std::uint8_t> source(3 * 64 + 64);
  for (std::uint8_t& byte : source) byte = static_cast<std::uint8_t>(random());
  // Sparse bytes too, so that a lane ORed from the wrong block shows.
  for (std::size_t i = 0; i < 64; ++i) source[i] &= 0x11;
  for (const int offset : {0, 1, 7, 16, 31, 33}) {
    const std::uint8_t* a = source.data() + offset;
    const std::uint8_t* b = a + 64;
    const std::uint8_t* c = b + 64;
    std::uint8_t expected[64];
    for (int i = 0; i < 64; ++i) expected[i] = a[i] | b[i] | c[i];
    for (int f = 0; f < count; ++f) {
      if (!forms[f].runsHere) continue;
      std::vector<std::uint8_t> out(64 + 2 * 32 + offset, 0xA5);
      forms[f].run(a, b, c, out.data() + 32 + offset);
      for (int i = 0; i < 64; ++i)
        ASSERT_EQ(out[32 + offset + i], expected[i]) << forms[f].name << " offset " << offset;
      for (int i = 0; i < 32 + offset; ++i) ASSERT_EQ(out[i], 0xA5) << forms[f].name;
      for (std::size_t i = 96 + offset; i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5);
    }
  }
}

}  // namespace
