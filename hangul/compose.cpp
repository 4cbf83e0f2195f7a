// Syllable composition: a character's glyph blocks ORed into a target image.
//
// The font was expanded at load time, so composing is finding at most three
// blocks and ORing them in. One-bit targets of one 64-byte block (the glyph
// canvases) take whole one-bit blocks; other one-bit targets take them row by
// row; 8-bit and 24-bit targets take the byte planes, one byte a pixel. Every
// read stays inside the character's own blocks and every write inside the
// target's pixel block, whatever the target's size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hanbitmap_core.h"
#include "hangul/canvas_blocks_internal.h"
#include "hangul/glyph_block_or_internal.h"
#include "hangul/hangul_internal.h"

namespace {

constexpr int MAX_GLYPH_BLOCKS = 3;  // initial, vowel, final

// The jamo of a double-byte character: glyph numbers (0: the character has no
// such jamo) and the variant set of each.
struct JamoChoice {
  std::uint8_t initial, vowel, final;
  std::uint8_t initialSet, vowelSet, finalSet;
};

// The choice as the core's rule book makes it: the Johab fields' jamo (bit 15
// is not examined, so every pair with a non-zero trail is split) and the sets
// their neighbours choose.
JamoChoice AskRuleBook(unsigned code) {
  HanCoreJamo jamo;
  han_core_jamo_of_johab(code, &jamo);
  std::uint8_t sets[3];
  han_core_jamo_sets(&jamo, sets);
  return {jamo.initial, jamo.vowel, jamo.final, sets[0], sets[1], sets[2]};
}

// The rule book's answers for every Johab field, asked once at start-up, so that
// a character costs two look-ups: the initial's and the vowel's glyph and set by
// [has a final][initial field][vowel field], the final's by [vowel field][final
// field]. The fields' other bits do not change them.
struct ChoiceTables {
  std::uint8_t initialVowel[2][32][32][4];
  std::uint8_t final[32][32][2];
};
ChoiceTables MakeChoiceTables() {
  ChoiceTables t{};
  constexpr unsigned NO_FINAL = 1, SOME_FINAL = 2;  // the fill field, and the final ㄱ
  for (unsigned hasFinal = 0; hasFinal < 2; ++hasFinal)
    for (unsigned i = 0; i < 32; ++i)
      for (unsigned v = 0; v < 32; ++v) {
        const JamoChoice j = AskRuleBook(i << 10 | v << 5 | (hasFinal ? SOME_FINAL : NO_FINAL));
        std::uint8_t* entry = t.initialVowel[hasFinal][i][v];
        entry[0] = static_cast<std::uint8_t>(j.initial);
        entry[1] = static_cast<std::uint8_t>(j.initialSet);
        entry[2] = static_cast<std::uint8_t>(j.vowel);
        entry[3] = static_cast<std::uint8_t>(j.vowelSet);
      }
  for (unsigned v = 0; v < 32; ++v)
    for (unsigned f = 0; f < 32; ++f) {
      const JamoChoice j = AskRuleBook(v << 5 | f);
      t.final[v][f][0] = static_cast<std::uint8_t>(j.final);
      t.final[v][f][1] = static_cast<std::uint8_t>(j.finalSet);
    }
  return t;
}
const ChoiceTables CHOICE_TABLES = MakeChoiceTables();

JamoChoice ChooseJamo(std::uint8_t lead, std::uint8_t trail) {
  const unsigned i = (lead >> 2) & 31, v = ((lead * 256u + trail) >> 5) & 31, f = trail & 31;
  const std::uint8_t* iv = CHOICE_TABLES.initialVowel[(FINAL_FIELD_BITS >> f) & 1][i][v];
  const std::uint8_t* final = CHOICE_TABLES.final[v][f];
  return {iv[0], iv[2], final[0], iv[1], iv[3], final[1]};
}

// Offsets in a slot of glyph number `glyphNumber` (1 and up) of set `set`.
constexpr int BitOffset(JamoGroup group, int set, int glyphNumber) {
  const JamoRegion& region = JamoRegions[group];
  return region.bitOffset + set * region.bitSetStride + (glyphNumber - 1) * BIT_GLYPH_SIZE;
}
int ByteOffset(JamoGroup group, int set, int glyphNumber) {
  const JamoRegion& region = JamoRegions[group];
  return region.byteOffset + set * region.byteSetStride + (glyphNumber - 1) * HAN_BYTE_GLYPH_SIZE;
}

// Where one glyph of the character lies in its slot.
struct GlyphBlock {
  int bitOffset;   // its 64-byte one-bit block
  int byteOffset;  // its byte-plane block, or -1 when it has none
  int byteWidth;   // bytes a row of the byte-plane block: 16 (Hangul) or 8 (English)
};

// Fills `blocks` with the glyph blocks of the character and returns how many.
int FindGlyphBlocks(std::uint8_t lead, std::uint8_t trail, GlyphBlock* blocks) {
  if (trail == 0) {
    const int glyph = lead - ENG_FIRST_CODE;
    const bool inFont = glyph >= 0 && glyph < ENG_GLYPH_COUNT;  // others have no byte plane
    blocks[0] = {EnglishBitOffset(lead),
                 inFont ? ENG_BYTE_OFFSET + glyph * ENG_BYTE_GLYPH_SIZE : -1, ENG_GLYPH_WIDTH};
    return 1;
  }
  const JamoChoice j = ChooseJamo(lead, trail);
  const struct {
    JamoGroup group;
    int glyph, set;
  } parts[MAX_GLYPH_BLOCKS] = {{JAMO_INITIAL, j.initial, j.initialSet},
                               {JAMO_VOWEL, j.vowel, j.vowelSet},
                               {JAMO_FINAL, j.final, j.finalSet}};
  int count = 0;
  for (const auto& part : parts) {
    if (part.glyph == 0) continue;
    blocks[count++] = {BitOffset(part.group, part.set, part.glyph),
                       ByteOffset(part.group, part.set, part.glyph), HAN_GLYPH_WIDTH};
  }
  return count;
}

// Bytes of the pixel block from the start of row `row` to its end, never negative.
std::int64_t RoomFromRow(const DibImage& target, int row) {
  const std::int64_t room = std::int64_t{target.size} - std::int64_t{row} * target.stride;
  return std::max<std::int64_t>(room, 0);
}

// The blocks of every Johab field, from ChooseJamo.
static_assert(JamoRegions[JAMO_FINAL].bitOffset +
                      JamoRegions[JAMO_FINAL].sets * JamoRegions[JAMO_FINAL].bitSetStride <=
                  0x8000,
              "every one-bit jamo block's offset has bit 15 clear");
static_assert(JamoRegions[JAMO_FINAL].bitOffset > 0, "no final's block lies at offset 0");
constexpr std::uint16_t BlockOf(JamoGroup group, int set, int glyphNumber) {
  return glyphNumber == 0 ? NO_CANVAS_BLOCK
                          : static_cast<std::uint16_t>(BitOffset(group, set, glyphNumber));
}
CanvasBlockTables MakeBlockTables() {
  CanvasBlockTables t{};
  constexpr unsigned NO_FINAL = 1, SOME_FINAL = 2;  // the fill field, and the final ㄱ
  for (unsigned hasFinal = 0; hasFinal < 2; ++hasFinal) {
    for (unsigned i = 0; i < 32; ++i) {
      for (unsigned v = 0; v < 32; ++v) {
        const unsigned code = 0x8000u | i << 10 | v << 5 | (hasFinal ? SOME_FINAL : NO_FINAL);
        const JamoChoice j = ChooseJamo(static_cast<std::uint8_t>(code >> 8),
                                        static_cast<std::uint8_t>(code & 0xFF));
        const std::uint32_t initialBlock = BlockOf(JAMO_INITIAL, j.initialSet, j.initial);
        const std::uint32_t vowelBlock = BlockOf(JAMO_VOWEL, j.vowelSet, j.vowel);
        t.initialVowel[hasFinal * 1024 + i * 32 + v] = initialBlock | vowelBlock << 16;
      }
    }
  }
  for (unsigned v = 0; v < 32; ++v) {
    for (unsigned f = 0; f < 32; ++f) {
      const unsigned code = 0x8000u | v << 5 | f;
      const JamoChoice j =
          ChooseJamo(static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF));
      const std::uint32_t block = j.final == 0 ? 0 : BlockOf(JAMO_FINAL, j.finalSet, j.final);
      const std::uint32_t hasFinal = (FINAL_FIELD_BITS >> f) & 1;
      t.final[v * 32 + f] = block | (hasFinal * 1024) << 16;
    }
  }
  return t;
}

// The glyph canvases and one-bit 16x16 and 8x16 images: whole 64-byte blocks.
bool IsOneBlockTarget(const DibImage& target) {
  return target.stride == BIT_GLYPH_STRIDE && target.height == GLYPH_ROWS &&
         target.size == BIT_GLYPH_SIZE;
}

// IsOneBlockTarget of a one-bit target, as two comparisons of two fields each
// (height and bpp, stride and size lie side by side in the record): the test
// that every character drawn through a canvas makes.
static_assert(offsetof(DibImage, bpp) == offsetof(DibImage, height) + 4 &&
                  offsetof(DibImage, stride) == offsetof(DibImage, height) + 8 &&
                  offsetof(DibImage, size) == offsetof(DibImage, height) + 12,
              "height, bpp, stride and size follow each other");
bool IsOneBitOneBlockTarget(const DibImage& target) {
  std::int32_t fields[4];  // height, bpp, stride, size
  std::memcpy(fields, &target.height, sizeof fields);
  std::uint64_t first, second;
  std::memcpy(&first, fields, sizeof first);
  std::memcpy(&second, fields + 2, sizeof second);
  std::uint64_t wantFirst, wantSecond;
  const std::int32_t want[4] = {GLYPH_ROWS, 1, BIT_GLYPH_STRIDE, BIT_GLYPH_SIZE};
  std::memcpy(&wantFirst, want, sizeof wantFirst);
  std::memcpy(&wantSecond, want + 2, sizeof wantSecond);
  return first == wantFirst && second == wantSecond;
}

// The hot path of all text drawing: a one-bit target of exactly one block, from
// a slot that is there. The same bytes as clearing the block and ORing the
// character's blocks into it, stored once. One body a form of the OR, so that
// each form is inlined.
void ComposeOneBlock(std::uint8_t* pixels, const char* character, const std::uint8_t* slot) {
  const CanvasBlocks blocks = FindCanvasBlocks(slot, static_cast<std::uint8_t>(character[0]),
                                               static_cast<std::uint8_t>(character[1]));
#ifdef HAN_BLOCK_OR_X86
  OrGlyphBlocksSse2(blocks.a, blocks.b, blocks.c, pixels);
#else
  OrGlyphBlocksPortable(blocks.a, blocks.b, blocks.c, pixels);
#endif
}

#ifdef HAN_BLOCK_OR_X86
[[gnu::target("avx2")]] void ComposeOneBlockAvx2(std::uint8_t* pixels, const char* character,
                                                 const std::uint8_t* slot) {
  if (character[1] == 0) {  // a single-byte character: its block is the whole canvas
    const auto* from = reinterpret_cast<const __m256i*>(
        EnglishBlock(slot, static_cast<std::uint8_t>(character[0])));
    auto* to = reinterpret_cast<__m256i*>(pixels);
    const __m256i top = _mm256_loadu_si256(from), bottom = _mm256_loadu_si256(from + 1);
    _mm256_storeu_si256(to, top);
    _mm256_storeu_si256(to + 1, bottom);
    return;
  }
  const CanvasBlocks blocks = FindCanvasBlocks(slot, static_cast<std::uint8_t>(character[0]),
                                               static_cast<std::uint8_t>(character[1]));
  OrGlyphBlocksAvx2(blocks.a, blocks.b, blocks.c, pixels);
}
#endif

void ComposeOneBitRows(DibImage* target, const std::uint8_t* slot, const GlyphBlock* blocks,
                       int count) {
  const int rowBytes = std::min(target->stride, BIT_GLYPH_STRIDE);
  const int rows = std::min(target->height, GLYPH_ROWS);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* source = slot + blocks[i].bitOffset;
    for (int r = 0; r < rows; ++r) {
      const auto bytes =
          static_cast<std::int32_t>(std::min<std::int64_t>(rowBytes, RoomFromRow(*target, r)));
      OrBytes(source + r * BIT_GLYPH_STRIDE, target->pixels + std::int64_t{r} * target->stride,
              bytes);
    }
  }
}

// 8-bit targets get the plane's byte, 24-bit targets the same byte for blue,
// green and red: 0xFF where the glyph has ink, 0x00 elsewhere.
template <int bytesPerPixel>
void ComposeBytePlanes(DibImage* target, const std::uint8_t* slot, const GlyphBlock* blocks,
                       int count) {
  const int rows = std::min(target->height, GLYPH_ROWS);
  const int columnsInRow = std::min(target->width, target->stride / bytesPerPixel);
  for (int i = 0; i < count; ++i) {
    if (blocks[i].byteOffset < 0) continue;
    const std::uint8_t* source = slot + blocks[i].byteOffset;
    const int width = blocks[i].byteWidth;
    for (int r = 0; r < rows; ++r) {
      const std::int64_t room = RoomFromRow(*target, r) / bytesPerPixel;
      const int columns = static_cast<int>(std::min<std::int64_t>({width, columnsInRow, room}));
      std::uint8_t* row = target->pixels + std::int64_t{r} * target->stride;
      const std::uint8_t* sourceRow = source + r * width;
      for (int x = 0; x < columns; ++x) {
        const std::uint8_t ink = sourceRow[x];
        for (int k = 0; k < bytesPerPixel; ++k) row[x * bytesPerPixel + k] |= ink;
      }
    }
  }
}

// Every target but a glyph canvas: cleared, then the character's blocks ORed in
// row by row. Kept out of ComposeGlyph so that the canvas path, the hot one,
// needs none of its registers or stack.
[[gnu::noinline]] void ComposeOtherTarget(DibImage* targetImage, const std::uint8_t* slot,
                                          std::uint8_t lead, std::uint8_t trail) {
  std::memset(targetImage->pixels, 0, static_cast<std::size_t>(targetImage->size));
  if (slot == nullptr || targetImage->stride <= 0) return;
  GlyphBlock blocks[MAX_GLYPH_BLOCKS];
  const int count = FindGlyphBlocks(lead, trail, blocks);
  switch (targetImage->bpp) {
    case 1: ComposeOneBitRows(targetImage, slot, blocks, count); break;
    case 8: ComposeBytePlanes<1>(targetImage, slot, blocks, count); break;
    case 24: ComposeBytePlanes<3>(targetImage, slot, blocks, count); break;
    default: break;  // no glyph form for other depths: the target stays blank
  }
}

}  // namespace

const CanvasBlockTables CANVAS_BLOCK_TABLES = MakeBlockTables();

void OrBytes(const std::uint8_t* sourceBytes, std::uint8_t* targetBytes, std::int32_t byteCount) {
  for (std::int32_t i = 0; i < byteCount; ++i) targetBytes[i] |= sourceBytes[i];
}

void ComposePackGlyph(DibImage* targetImage, const PackGlyphRows& glyph, int cellWidth) {
  if (targetImage == nullptr || targetImage->width <= 0 || targetImage->pixels == nullptr ||
      targetImage->size <= 0)
    return;
  if (glyph.height == GLYPH_ROWS && targetImage->bpp == 1 && IsOneBlockTarget(*targetImage)) {
    // A full glyph into a glyph canvas, the hot path: each row's two bytes, then
    // two blank ones, in one store; a glyph 8 wide in a cell of 16 centred.
    std::uint8_t* pixels = targetImage->pixels;
    const std::uint8_t* rows = glyph.rows;
    if (glyph.width == 16) {
      for (int r = 0; r < GLYPH_ROWS; ++r) {
        const std::uint8_t row[4] = {rows[2 * r], rows[2 * r + 1], 0, 0};
        std::memcpy(pixels + 4 * r, row, 4);
      }
      return;
    }
    const int shift = cellWidth == 16 ? 4 : 0;
    for (int r = 0; r < GLYPH_ROWS; ++r) {
      const std::uint8_t row[4] = {static_cast<std::uint8_t>(rows[r] >> shift),
                                   static_cast<std::uint8_t>(rows[r] << (8 - shift)), 0, 0};
      std::memcpy(pixels + 4 * r, row, 4);
    }
    return;
  }
  // The glyph's rows as 16-bit rows of the cell, leftmost pixel in bit 15.
  std::uint16_t cell[GLYPH_ROWS] = {};
  const int shift = glyph.width < cellWidth ? (cellWidth - glyph.width) / 2 : 0;
  const int rows = std::min(glyph.height, GLYPH_ROWS);
  for (int r = 0; r < rows && glyph.rows != nullptr; ++r) {
    const unsigned bits = glyph.width == 16 ? glyph.rows[2 * r] << 8 | glyph.rows[2 * r + 1]
                                            : unsigned{glyph.rows[r]} << 8;
    cell[r] = static_cast<std::uint16_t>(bits >> shift);
    if (cellWidth == 8) cell[r] &= 0xFF00;
  }
  if (targetImage->bpp == 1 && IsOneBlockTarget(*targetImage)) {
    // A glyph canvas, the hot path: its 16 rows of 4 bytes written whole.
    std::uint8_t* pixels = targetImage->pixels;
    for (int r = 0; r < GLYPH_ROWS; ++r) {
      pixels[4 * r] = static_cast<std::uint8_t>(cell[r] >> 8);
      pixels[4 * r + 1] = static_cast<std::uint8_t>(cell[r] & 0xFF);
      pixels[4 * r + 2] = 0;
      pixels[4 * r + 3] = 0;
    }
    return;
  }
  std::memset(targetImage->pixels, 0, static_cast<std::size_t>(targetImage->size));
  if (targetImage->stride <= 0) return;
  const int targetRows = std::min(targetImage->height, GLYPH_ROWS);
  for (int r = 0; r < targetRows; ++r) {
    std::uint8_t* row = targetImage->pixels + std::int64_t{r} * targetImage->stride;
    const std::int64_t room = RoomFromRow(*targetImage, r);
    if (targetImage->bpp == 1) {
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(cell[r] >> 8),
                                     static_cast<std::uint8_t>(cell[r] & 0xFF)};
      const int count = static_cast<int>(std::min<std::int64_t>({2, targetImage->stride, room}));
      for (int b = 0; b < count; ++b) row[b] = bytes[b];
    } else if (targetImage->bpp == 8 || targetImage->bpp == 24) {
      const int bytesPerPixel = targetImage->bpp / 8;
      const int columns = static_cast<int>(
          std::min<std::int64_t>({cellWidth, targetImage->width,
                                  targetImage->stride / bytesPerPixel, room / bytesPerPixel}));
      for (int x = 0; x < columns; ++x)
        if ((cell[r] >> (15 - x)) & 1)
          std::memset(row + x * bytesPerPixel, 0xFF, static_cast<std::size_t>(bytesPerPixel));
    }
  }
}

namespace {

// A checked target from the current slot: the canvas path, the hot one, when the
// target is a glyph canvas, else the general one. The character's bytes are read
// where they are needed, so that none is held across the checks.
inline void ComposeFromSlot(DibImage* targetImage, const char* character) {
  // A slot outside the bank has no font: a blank glyph.
  const bool slotInBank = CurrentFontSlot >= 0 && CurrentFontSlot < FONT_SLOT_COUNT;
  if (__builtin_expect(IsOneBitOneBlockTarget(*targetImage) && slotInBank, 1)) {
    const std::uint8_t* slot = FontBank[CurrentFontSlot].bytes;
#ifdef HAN_BLOCK_OR_X86
    if (PROCESSOR_HAS_AVX2) return ComposeOneBlockAvx2(targetImage->pixels, character, slot);
#endif
    return ComposeOneBlock(targetImage->pixels, character, slot);  // writes all 64 bytes
  }
  if (targetImage->size <= 0) return;
  ComposeOtherTarget(targetImage, slotInBank ? FontBank[CurrentFontSlot].bytes : nullptr,
                     static_cast<std::uint8_t>(character[0]),
                     static_cast<std::uint8_t>(character[1]));
}

// A code of the KS X 1001 symbols and Hanja while a pack is loaded: its pack
// glyph, or what the slot composes for it when no pack holds it. Kept out of
// line, and reached by a jump, so that ComposeGlyph saves no register for it.
[[gnu::noinline, gnu::cold]] void ComposeFromPackOrSlot(DibImage* targetImage,
                                                        const char* character) {
  if (targetImage->size <= 0) return;
  const PackGlyphRows glyph = FindJohabPackGlyph(static_cast<std::uint8_t>(character[0]),
                                                 static_cast<std::uint8_t>(character[1]));
  if (glyph.width != 0) return ComposePackGlyph(targetImage, glyph, HAN_GLYPH_WIDTH);
  ComposeFromSlot(targetImage, character);
}

}  // namespace

void ComposeGlyph(DibImage* targetImage, const char* character) {
  if (targetImage == nullptr || character == nullptr) return;
  if (targetImage->width <= 0 || targetImage->pixels == nullptr) return;  // and no size: below
  // The KS X 1001 symbols and Hanja, whose Johab codes compose as nothing, from a
  // glyph pack while one is loaded; syllable codes never reach the look-up.
  if (__builtin_expect(HanPackCount != 0, 0) && static_cast<std::uint8_t>(character[0]) >= 0xD9 &&
      character[1] != 0)
    return ComposeFromPackOrSlot(targetImage, character);
  ComposeFromSlot(targetImage, character);
}
