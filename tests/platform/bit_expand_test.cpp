// The SSE2 expansion of one-bit pixels against its portable twin: every byte
// value, colours whose bits all differ, rows stepping down and up, an unaligned
// output and empty rows. The same for the glyph path's nibble-table rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/bit_expand_internal.h"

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

// Where a canvas's ink lies, against its portable twin and against what each
// canvas was made with: blank, one bit in the first or the last row and column,
// a bit in every byte of a middle row, dense rows.
TEST(FindCanvasInk, RowsAndBytesThatHoldOneBits) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::uint8_t>> bytes;  // offset, value
    unsigned rows;
    std::uint32_t columns;
  };
  std::vector<std::pair<int, std::uint8_t>> dense;
  for (int i = 0; i < 64; ++i) dense.push_back({i, static_cast<std::uint8_t>(i * 37 + 1)});
  const Case cases[] = {
      {"blank", {}, 0u, 0u},
      {"top left bit", {{0, 0x80}}, 0x0001u, 0x00000080u},
      {"bottom right bit", {{63, 0x01}}, 0x8000u, 0x01000000u},
      {"every byte of row 7", {{28, 1}, {29, 2}, {30, 4}, {31, 8}}, 0x0080u, 0x08040201u},
      {"rows 2 and 13, byte 1", {{9, 0x10}, {53, 0x01}}, 0x2004u, 0x00001100u},
      {"dense", dense, 0xFFFFu, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint8_t canvas[64] = {};
    for (const auto& byte : c.bytes) canvas[byte.first] = byte.second;
    const CanvasInk fast = FindCanvasInk(canvas);
    const CanvasInk plain = FindCanvasInkPortable(canvas);
    EXPECT_EQ(fast.rows, plain.rows);
    EXPECT_EQ(fast.columns, plain.columns);
    EXPECT_EQ(plain.rows, c.rows);
    std::uint32_t columns = 0;
    for (int i = 0; i < 64; ++i) columns |= std::uint32_t{canvas[i]} << (8 * (i % 4));
    EXPECT_EQ(plain.columns, columns);
    if (c.columns != 0) {
      EXPECT_EQ(plain.columns, c.columns);
    }
  }
}

}  // namespace
