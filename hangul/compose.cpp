// Syllable composition: a character's glyph blocks ORed into a target image.
//
// The font was expanded at load time, so composing is finding at most three
// blocks and ORing them in. One-bit targets of one 64-byte block (the glyph
// canvases) take whole one-bit blocks; other one-bit targets take them row by
// row; 8-bit and 24-bit targets take the byte planes, one byte a pixel. Every
// read stays inside the character's own blocks and every write inside the
// target's pixel block, whatever the target's size.
#include <algorithm>
#include <cstring>

#include "hangul/hangul_state.h"

namespace {

constexpr int MAX_GLYPH_BLOCKS = 3;  // initial, vowel, final

// Where one glyph of the character lies in its slot.
struct GlyphBlock {
  int bitOffset;   // its 64-byte one-bit block
  int byteOffset;  // its byte-plane block, or -1 when it has none
  int byteWidth;   // bytes a row of the byte-plane block: 16 (Hangul) or 8 (English)
};

GlyphBlock JamoBlock(JamoGroup group, int set, int glyphNumber) {
  const JamoRegion& region = JamoRegions[group];
  const int glyph = glyphNumber - 1;  // glyph number 0 means "no such jamo"
  return {region.bitOffset + set * region.bitSetStride + glyph * BIT_GLYPH_SIZE,
          region.byteOffset + set * region.byteSetStride + glyph * HAN_BYTE_GLYPH_SIZE,
          HAN_GLYPH_WIDTH};
}

// Fills `blocks` with the glyph blocks of the character and returns how many.
int FindGlyphBlocks(std::uint8_t lead, std::uint8_t trail, GlyphBlock* blocks) {
  if (trail == 0) {
    // Codes outside 32..127 have no glyph; their one-bit address still lies in
    // the slot (the end of the Hangul byte planes below 32, the English byte
    // plane above 127), but no byte-plane block belongs to them.
    const int glyph = lead - ENG_FIRST_CODE;
    const bool inFont = glyph >= 0 && glyph < ENG_GLYPH_COUNT;
    blocks[0] = {ENG_BIT_OFFSET + glyph * BIT_GLYPH_SIZE,
                 inFont ? ENG_BYTE_OFFSET + glyph * ENG_BYTE_GLYPH_SIZE : -1, ENG_GLYPH_WIDTH};
    return 1;
  }

  // Johab: bit 15 is not examined; every pair with a non-zero trail is split.
  const unsigned code = lead * 256u + trail;
  const int c = InitialIndexTable[(lead >> 2) & 31];
  const int v = VowelIndexTable[(code >> 5) & 31];
  const int f = FinalIndexTable[trail & 31];

  const int finalSet = JamoSetTable[JAMO_ROW_E + v];
  const int initialSet = JamoSetTable[(f == 0 ? JAMO_ROW_A : JAMO_ROW_B) + v];
  const int vowelSet = JamoSetTable[(f == 0 ? JAMO_ROW_C : JAMO_ROW_D) + c];

  int count = 0;
  if (c != 0) blocks[count++] = JamoBlock(JAMO_INITIAL, initialSet, c);
  if (v != 0) blocks[count++] = JamoBlock(JAMO_VOWEL, vowelSet, v);
  if (f != 0) blocks[count++] = JamoBlock(JAMO_FINAL, finalSet, f);
  return count;
}

// Bytes of the pixel block from the start of row `row` to its end, never negative.
std::int64_t RoomFromRow(const DibImage& target, int row) {
  const std::int64_t room = std::int64_t{target.size} - std::int64_t{row} * target.stride;
  return std::max<std::int64_t>(room, 0);
}

// The glyph canvases and one-bit 16x16 and 8x16 images: whole 64-byte blocks.
bool IsOneBlockTarget(const DibImage& target) {
  return target.stride == BIT_GLYPH_STRIDE && target.height == GLYPH_ROWS &&
         target.size == BIT_GLYPH_SIZE;
}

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
void ComposeBytePlanes(DibImage* target, const std::uint8_t* slot, const GlyphBlock* blocks,
                       int count, int bytesPerPixel) {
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
      for (int x = 0; x < columns; ++x)
        for (int k = 0; k < bytesPerPixel; ++k) row[x * bytesPerPixel + k] |= sourceRow[x];
    }
  }
}

}  // namespace

void OrBytes(const std::uint8_t* sourceBytes, std::uint8_t* targetBytes, std::int32_t byteCount) {
  for (std::int32_t i = 0; i < byteCount; ++i) targetBytes[i] |= sourceBytes[i];
}

void ComposeGlyph(DibImage* targetImage, const char* character) {
  if (targetImage == nullptr || character == nullptr) return;
  if (targetImage->width <= 0 || targetImage->pixels == nullptr || targetImage->size <= 0) return;
  std::memset(targetImage->pixels, 0, static_cast<std::size_t>(targetImage->size));
  if (CurrentFontSlot < 0 || CurrentFontSlot >= FONT_SLOT_COUNT) return;  // no font: blank
  if (targetImage->stride <= 0) return;  // no row to put a glyph in

  GlyphBlock blocks[MAX_GLYPH_BLOCKS];
  const int count = FindGlyphBlocks(static_cast<std::uint8_t>(character[0]),
                                    static_cast<std::uint8_t>(character[1]), blocks);
  const std::uint8_t* slot = FontBank[CurrentFontSlot].bytes;

  switch (targetImage->bpp) {
    case 1:
      if (IsOneBlockTarget(*targetImage)) {
        for (int i = 0; i < count; ++i)
          OrBytes(slot + blocks[i].bitOffset, targetImage->pixels, BIT_GLYPH_SIZE);
      } else {
        ComposeOneBitRows(targetImage, slot, blocks, count);
      }
      break;
    case 8: ComposeBytePlanes(targetImage, slot, blocks, count, 1); break;
    case 24: ComposeBytePlanes(targetImage, slot, blocks, count, 3); break;
    default: break;  // no glyph form for other depths: the target stays blank
  }
}
