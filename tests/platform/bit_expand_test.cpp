// The SSE2 expansion of one-bit pixels against its portable twin: every byte
// value, colours whose bits all differ, rows stepping down and up, an unaligned
// output and empty rows. The same for the glyph path's nibble-table rows.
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

// The nibble table of two colours, 0 bits and 1 bits, as the glyph path makes it.
NibblePixels TwoColourTable(std::uint32_t zero, std::uint32_t one) {
  NibblePixels table{};
  for (unsigned nibble = 0; nibble < 16; ++nibble)
    for (unsigned b = 0; b < 4; ++b)
      table.pixels[nibble][b] = (nibble >> (3 - b)) & 1u ? one : zero;
  return table;
}

// Every byte value through each path of StoreNibbles and AndNibbles (the best one
// this processor has, SSE2, and plain C++), in rows of 1, 2 and 3 bytes stepping
// down and up, onto a background whose pixels all differ: the same pixels, and
// the pixel of each bit is the one the table gives it.
TEST(NibbleRows, EveryPathGivesThePixelsOfTheTable) {
  std::vector<std::uint8_t> bytes(256);
  for (unsigned i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  using Rows = void (*)(const BitRows&, const NibblePixels&);
  struct Path {
    const char* name;
    Rows store, andRows;
  };
  const Path paths[] = {{"best", StoreNibbles, AndNibbles},
                        {"sse2", StoreNibblesSse2, AndNibblesSse2}};
  const std::uint32_t colours[][2] = {{0xFFFFFFFFu, 0x00000000u}, {0x00123456u, 0x00ABCDEFu}};
  struct Shape {
    long first, count, byteStep, rows;
  };
  const Shape shapes[] = {{0, 1, 1, 256}, {0, 2, 2, 128}, {254, 2, -2, 128}, {1, 3, 3, 85}};
  for (const Path& path : paths) {
    for (const auto& pair : colours) {
      const NibblePixels table = TwoColourTable(pair[0], pair[1]);
      for (const Shape& shape : shapes) {
        for (bool combine : {false, true}) {
          SCOPED_TRACE(testing::Message() << path.name << ", " << shape.count << " bytes a row"
                                          << (combine ? ", AND" : ", stored"));
          const long outStep = 8 * shape.count + 5;
          std::vector<std::uint32_t> fast(static_cast<std::size_t>(outStep * shape.rows + 2));
          for (std::size_t i = 0; i < fast.size(); ++i)
            fast[i] = static_cast<std::uint32_t>(i) * 0x9E3779B9u;
          const std::vector<std::uint32_t> before = fast;
          std::vector<std::uint32_t> plain = fast;
          const BitRows into{bytes.data() + shape.first,
                             shape.count,
                             shape.byteStep,
                             shape.rows,
                             fast.data() + 1,
                             outStep};
          BitRows intoPlain = into;
          intoPlain.out = plain.data() + 1;
          (combine ? path.andRows : path.store)(into, table);
          (combine ? AndNibblesPortable : StoreNibblesPortable)(intoPlain, table);
          ASSERT_EQ(fast, plain);
          for (long r = 0; r < shape.rows; ++r) {
            for (long p = 0; p < outStep; ++p) {
              const auto at = static_cast<std::size_t>(1 + r * outStep + p);
              std::uint32_t expected = before[at];  // the gap between rows stays as it was
              if (p < 8 * shape.count) {
                const std::uint8_t byte =
                    bytes[static_cast<std::size_t>(shape.first + r * shape.byteStep + p / 8)];
                const std::uint32_t pixel = (byte >> (7 - p % 8)) & 1u ? pair[1] : pair[0];
                expected = combine ? expected & pixel : pixel;
              }
              ASSERT_EQ(plain[at], expected) << r << "," << p;
            }
          }
          EXPECT_EQ(plain[0], before[0]);
        }
      }
    }
  }
}

}  // namespace
