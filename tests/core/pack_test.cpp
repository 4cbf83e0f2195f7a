// The glyph pack reader: every malformed or truncated pack refused without a
// read outside it, and look-ups in a pack it accepted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "core/hanbitmap_core.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v low byte first over the four bytes from `at`, the byte order of every multi-byte field
// MakePack fills. It overwrites and never grows b, so at + 3 must already lie inside it.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The width is in pixels and MakePack turns it into bytes a row by width / 8, so well-formed
// glyphs here use 8 or 16.
struct Glyph {
  std::uint32_t codepoint;
  int width;
};

// A well-formed pack: each glyph's rows filled with its code point's low byte
// plus the row number, so a look-up that lands on the wrong rows shows.
Bytes MakePack(const std::vector<Glyph>& glyphs, int height = 16) {
  // A 16-byte header and 8 bytes of index a glyph, all zero so that the reserved bytes need no
  // further writing. The rows are appended behind them.
  Bytes b(16 + 8 * glyphs.size(), 0);
  std::memcpy(b.data(), "HBGP", 4);
  b[4] = 1;
  b[5] = static_cast<std::uint8_t>(height);
  PutU32(b, 8, static_cast<std::uint32_t>(glyphs.size()));
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // One word holds both: the code point in the low 24 bits, the width in the top byte. {0x20, 8}
    // becomes 0x08000020.
    PutU32(b, 16 + 8 * i, glyphs[i].codepoint | static_cast<std::uint32_t>(glyphs[i].width) << 24);
    // The current size is where this glyph's rows will start, so it must be taken before they are
    // pushed. With five glyphs the first offset is 16 + 8 * 5 = 56.
    PutU32(b, 16 + 8 * i + 4, static_cast<std::uint32_t>(b.size()));
    for (int r = 0; r < height * glyphs[i].width / 8; ++r)
      b.push_back(static_cast<std::uint8_t>(glyphs[i].codepoint + r));
  }
  return b;
}

// In ascending order, as the index must be. The rows take 16 + 16 + 32 + 32 + 32 bytes, so the
// pack is 56 + 128 = 184 bytes long.
const std::vector<Glyph> kGlyphs = {
    {0x20, 8}, {0xB7, 8}, {0x3131, 16}, {0x4E00, 16}, {0x10FFFF, 16}};

// The checked copy lives on the heap at its exact size, so under the address
// sanitizer a read one byte past `size` stops the test.
std::uint32_t Check(const Bytes& pack) {
  std::vector<std::uint8_t> exact(pack.begin(), pack.end());
  exact.shrink_to_fit();
  return han_core_pack_check(exact.empty() ? nullptr : exact.data(),
                             static_cast<std::uint32_t>(exact.size()));
}

TEST(Pack, AcceptsWellFormedPacks) {
  EXPECT_EQ(Check(MakePack(kGlyphs)), kGlyphs.size());
  EXPECT_EQ(Check(MakePack({{0x41, 8}}, 12)), 1u);
  // Glyphs may share rows and sit in any order after the index.
  Bytes shared = MakePack({{0x41, 8}, {0x42, 8}});
  // Byte 28 is the second entry's offset field (16 + 8 + 4), and 32 is where the first glyph's
  // rows begin, so both entries now point at the same rows.
  PutU32(shared, 28, 32);
  EXPECT_EQ(Check(shared), 2u);
}

TEST(Pack, RefusesMalformedPacks) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  // Where the first, second and last index entries start. In an entry, byte 3 is the width and
  // byte 4 begins the offset of the rows.
  const std::size_t kFirst = 16, kSecond = 24, kLast = 16 + 8 * (kGlyphs.size() - 1);
  // Several values are chosen to defeat 32-bit sums: 0x20000001 entries of 8 bytes wrap to 8, and
  // 0xFFFFFFF0 + 32 wraps to 16. The replaced code point words keep a valid width in the top byte,
  // so only the code point is at fault.
  const Case kCases[] = {
      {"magic", [](Bytes& b) { b[3] = 'Q'; }},
      {"version 0", [](Bytes& b) { b[4] = 0; }},
      {"version 2", [](Bytes& b) { b[4] = 2; }},
      {"height 0", [](Bytes& b) { b[5] = 0; }},
      {"height 17", [](Bytes& b) { b[5] = 17; }},
      {"reserved byte 6", [](Bytes& b) { b[6] = 1; }},
      {"reserved byte 7", [](Bytes& b) { b[7] = 0x80; }},
      {"reserved word 12", [](Bytes& b) { b[15] = 1; }},
      {"no glyphs", [](Bytes& b) { PutU32(b, 8, 0); }},
      {"count past the end", [](Bytes& b) { PutU32(b, 8, static_cast<std::uint32_t>(b.size())); }},
      {"count whose index overflows", [](Bytes& b) { PutU32(b, 8, 0x20000001u); }},
      {"count of all ones", [](Bytes& b) { PutU32(b, 8, 0xFFFFFFFFu); }},
      {"width 0", [=](Bytes& b) { b[kFirst + 3] = 0; }},
      {"width 9", [=](Bytes& b) { b[kFirst + 3] = 9; }},
      {"width 32", [=](Bytes& b) { b[kFirst + 3] = 32; }},
      {"code point past U+10FFFF", [=](Bytes& b) { PutU32(b, kLast, 0x10110000u); }},
      {"code points out of order", [=](Bytes& b) { PutU32(b, kSecond, 0x08000010u); }},
      {"code point repeated", [=](Bytes& b) { PutU32(b, kSecond, 0x08000020u); }},
      {"rows inside the header", [=](Bytes& b) { PutU32(b, kFirst + 4, 0); }},
      {"rows inside the index", [=](Bytes& b) { PutU32(b, kFirst + 4, 20); }},
      {"rows past the end",
       [=](Bytes& b) { PutU32(b, kLast + 4, static_cast<std::uint32_t>(b.size())); }},
      {"rows running over the end",
       [=](Bytes& b) { PutU32(b, kLast + 4, static_cast<std::uint32_t>(b.size() - 31)); }},
      {"offset wrapping around", [=](Bytes& b) { PutU32(b, kLast + 4, 0xFFFFFFF0u); }},
      {"16-wide rows where 8-wide fit",
       [=](Bytes& b) {
         b[kSecond + 3] = 16;  // now reaches 16 bytes further than its rows
         // Offset 184 - 16 = 168 leaves exactly the 16 bytes an 8-wide glyph needs, so only the
         // new width, needing 32, makes the entry run over the end.
         PutU32(b, kSecond + 4, static_cast<std::uint32_t>(b.size() - 16));
       }},
  };
  for (const Case& c : kCases) {
    // A fresh pack for each case, so that one case's damage cannot cause the next one's refusal.
    Bytes pack = MakePack(kGlyphs);
    c.spoil(pack);
    EXPECT_EQ(Check(pack), 0u) << c.what;
  }
  EXPECT_EQ(han_core_pack_check(nullptr, 100), 0u);
}

TEST(Pack, RefusesEveryTruncation) {
  const Bytes pack = MakePack(kGlyphs);
  // The last glyph's rows end at the pack's last byte, so even a pack one byte short must be
  // refused.
  for (std::size_t size = 0; size < pack.size(); ++size)
    EXPECT_EQ(Check(Bytes(pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(size))), 0u)
        << size << " bytes";
}

TEST(Pack, FindsEveryGlyphAndNothingElse) {
  const Bytes pack = MakePack(kGlyphs);
  ASSERT_EQ(Check(pack), kGlyphs.size());
  EXPECT_EQ(han_core_pack_height(pack.data()), 16);
  for (const Glyph& g : kGlyphs) {
    const std::uint8_t* rows = nullptr;
    ASSERT_EQ(han_core_pack_glyph(pack.data(), g.codepoint, &rows), g.width) << g.codepoint;
    for (int r = 0; r < 16 * g.width / 8; ++r)
      ASSERT_EQ(rows[r], static_cast<std::uint8_t>(g.codepoint + r)) << g.codepoint;
    // The rows pointer is optional: a null one still gives the width.
    EXPECT_EQ(han_core_pack_glyph(pack.data(), g.codepoint, nullptr), g.width);
  }
  // Starts at a known address, so a failed look-up that writes to the pointer shows.
  const std::uint8_t* untouched = pack.data();
  for (std::uint32_t missing :
       {0u, 0x1Fu, 0x21u, 0x3130u, 0x3132u, 0xFFFFu, 0x110000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(han_core_pack_glyph(pack.data(), missing, &untouched), 0) << missing;
    EXPECT_EQ(untouched, pack.data());
  }
  EXPECT_EQ(han_core_pack_glyph(nullptr, 0x20, &untouched), 0);
  EXPECT_EQ(han_core_pack_height(nullptr), 0);
  const Bytes twelve = MakePack({{0x41, 8}}, 12);
  EXPECT_EQ(han_core_pack_height(twelve.data()), 12);
}

// A pack read at an odd address, as a byte array in flash may sit.
TEST(Pack, ReadsUnalignedPacks) {
  const Bytes pack = MakePack(kGlyphs);
  Bytes shifted(pack.size() + 1);
  std::memcpy(shifted.data() + 1, pack.data(), pack.size());
  // One byte into the vector's aligned storage, hence an odd address.
  const std::uint8_t* at = shifted.data() + 1;
  ASSERT_EQ(han_core_pack_check(at, static_cast<std::uint32_t>(pack.size())), kGlyphs.size());
  const std::uint8_t* rows = nullptr;
  EXPECT_EQ(han_core_pack_glyph(at, 0x4E00, &rows), 16);
  EXPECT_EQ(rows[0], 0x00);
  EXPECT_EQ(rows[1], 0x01);
}

}  // namespace
