// The SSE2 expansion of one-bit pixels against its portable twin: every byte
// value, colours whose bits all differ, rows stepping down and up, an unaligned
// output and empty rows.
#include "platform/bit_expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ExpandBytes, SameAsThePortableTwinForEveryByte) {
  std::vector<std::uint8_t> bytes(256);
  for (unsigned i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  const std::uint32_t colours[][2] = {
      {0x00FFFFFFu, 0x00000000u}, {0x00123456u, 0x00ABCDEFu}, {0x00000000u, 0x00FFFFFFu}};
  struct Shape {
    long first, count, byteStep, rows;
  };
  // 16 rows of 16 bytes read downwards, the same upwards, 3 of 3, 1 of 0, none.
  const Shape shapes[] = {
      {0, 16, 16, 16}, {240, 16, -16, 16}, {5, 3, 7, 3}, {0, 0, 1, 1}, {0, 4, 4, 0}};
  for (const auto& pair : colours) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(testing::Message()
                   << "from " << shape.first << ", " << shape.rows << " x " << shape.count);
      const long outStep = 8 * shape.count + 3;
      std::vector<std::uint32_t> fast(static_cast<std::size_t>(outStep * 16 + 2), 7), plain = fast;
      const std::uint32_t flip = pair[0] ^ pair[1];
      ExpandBytes(BitRows{bytes.data() + shape.first, shape.count, shape.byteStep, shape.rows,
                          fast.data() + 1, outStep},
                  pair[0], flip);
      ExpandBytesPortable(BitRows{bytes.data() + shape.first, shape.count, shape.byteStep,
                                  shape.rows, plain.data() + 1, outStep},
                          pair[0], flip);
      ASSERT_EQ(fast, plain);
      for (long r = 0; r < shape.rows; ++r) {
        for (long p = 0; p < 8 * shape.count; ++p) {
          const std::uint8_t byte =
              bytes[static_cast<std::size_t>(shape.first + r * shape.byteStep + p / 8)];
          const std::uint32_t expected = (byte >> (7 - p % 8)) & 1u ? pair[1] : pair[0];
          ASSERT_EQ(plain[static_cast<std::size_t>(1 + r * outStep + p)], expected)
              << r << "," << p;
        }
        // The gap between rows stays untouched.
        for (long p = 8 * shape.count; p < outStep; ++p)
          ASSERT_EQ(plain[static_cast<std::size_t>(1 + r * outStep + p)], 7u);
      }
      EXPECT_EQ(plain[0], 7u);
    }
  }
}

}  // namespace
