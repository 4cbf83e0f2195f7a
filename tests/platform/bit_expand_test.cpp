// The SSE2 expansion of one-bit pixels against its portable twin, for every byte
// and colours whose bits all differ.
#include "platform/bit_expand.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ExpandByte, SameAsThePortableTwinForEveryByte) {
  const std::uint32_t colours[][2] = {
      {0x00FFFFFFu, 0x00000000u}, {0x00123456u, 0x00ABCDEFu}, {0x00000000u, 0x00FFFFFFu}};
  for (const auto& pair : colours) {
    const std::uint32_t flip = pair[0] ^ pair[1];
    for (unsigned bits = 0; bits < 256; ++bits) {
      std::uint32_t fast[9] = {}, plain[9] = {};
      ExpandByte(bits, pair[0], flip, fast + 1);  // unaligned on purpose
      ExpandBytePortable(bits, pair[0], flip, plain + 1);
      for (int b = 0; b < 8; ++b) {
        ASSERT_EQ(fast[b + 1], plain[b + 1]) << "byte " << bits << " pixel " << b;
        ASSERT_EQ(plain[b + 1], (bits >> (7 - b)) & 1 ? pair[1] : pair[0]);
      }
      ASSERT_EQ(fast[0], 0u);  // nothing before
    }
  }
}

}  // namespace
