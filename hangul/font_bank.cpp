// The text engine's module-level state, the font loaders, OpenHan and CloseHan.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/hanbitmap_core.h"
#include "hangul/data_files_internal.h"
#include "hangul/hangul_internal.h"
#include "hangul/hangul_texts_internal.h"
#include "platform/last_error_internal.h"

// All of it is static and zero at program start; nothing else initialises it.
FontSlot FontBank[FONT_SLOT_COUNT];
std::uint8_t CodeTable[CODE_TABLE_SIZE];
DibImage ConvGlyphCanvas;
DibImage PlainGlyphCanvas;
std::int32_t CurrentFontSlot = 0;
std::int32_t ConvertMode = 0;

namespace {

constexpr int CANVAS_WIDTH = 32;
constexpr int CANVAS_HEIGHT = 16;
constexpr int CANVAS_BPP = 1;

bool SlotInRange(int slot) { return slot >= 0 && slot < FONT_SLOT_COUNT; }

// Opens the data file `name` (found as SetHanDataDir says) for `call`. Null with
// HanLastError set when it does not open or there is no name.
std::FILE* OpenDataFileFor(const char* call, const char* what, const char* name) {
  if (name == nullptr) {
    SetHanLastError(call, "", std::string("no file name given for the ") + what);
    return nullptr;
  }
  const std::string path = ResolveHanDataFile(name);
  std::string why;
  std::FILE* file = OpenHanDataFile(path, &why);
  if (file == nullptr) {
    const bool fellThrough = path != name;
    SetHanLastError(
        call, path,
        why + " (" + what + (fellThrough ? ", not in the current directory either)" : ")"));
  }
  return file;
}

// Reads up to `bytes` bytes of the file into `buffer`, which the caller cleared, so
// that a short file leaves the rest zero. False when the file does not open; how
// much was read is not examined, since a short font is a font with blank rows.
bool ReadFileStart(const char* call, const char* what, const char* fileName, std::uint8_t* buffer,
                   std::size_t bytes) {
  std::FILE* file = OpenDataFileFor(call, what, fileName);
  if (file == nullptr) return false;
  const std::size_t ignored = std::fread(buffer, 1, bytes, file);
  (void)ignored;
  std::fclose(file);
  return true;
}

// The slot check of the loaders, which names the call that was given it.
bool SlotUsable(const char* call, int slot) {
  if (SlotInRange(slot)) return true;
  SetHanLastError(call, "", "font slot " + std::to_string(slot) + " is not one of 0..9");
  return false;
}

// One byte of pixels (leftmost in the top bit) into eight bytes of 0xFF or 0x00.
void ExpandBits(std::uint8_t bits, std::uint8_t* out) {
  for (int b = 0; b < 8; ++b) out[b] = (bits & (0x80 >> b)) != 0 ? 0xFF : 0x00;
}

// Makes the glyph canvases that do not hold an image. CreateImage shows its own
// message when memory is short and leaves such a canvas empty (width 0), which
// keeps every drawing and colour operation away from it.
void CreateMissingCanvases() {
  if (!ImageHoldsPixels(&ConvGlyphCanvas))
    CreateImage(&ConvGlyphCanvas, CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BPP);
  if (!ImageHoldsPixels(&PlainGlyphCanvas))
    CreateImage(&PlainGlyphCanvas, CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BPP);
}

// Releases a canvas and returns its record to the all-zero state of program start,
// so that no stale address survives it.
void ReleaseCanvas(DibImage* canvas) {
  FreeImage(canvas);
  *canvas = DibImage{};
}

// LoadHanFont for `call`, which HanLastError names on a failure.
int LoadHanFontFor(const char* call, const char* fileName, int slot) {
  if (!SlotUsable(call, slot)) return 0;
  std::vector<std::uint8_t> file(HAN_FONT_FILE_SIZE, 0);
  if (!ReadFileStart(call, "Hangul font", fileName, file.data(), file.size())) return 0;

  // Built apart and copied in one step, so that the slot is never half replaced.
  std::vector<std::uint8_t> part(HAN_PART_SIZE, 0);
  for (int group = 0; group < JAMO_GROUP_COUNT; ++group) {
    const JamoRegion& region = JamoRegions[group];
    for (int s = 0; s < region.sets; ++s) {
      for (int g = 0; g < region.glyphs; ++g) {
        // Where the glyph lies in the file: the core's rule book.
        const std::uint8_t* glyph = &file[han_core_jamo_offset(group, s, g + 1)];
        std::uint8_t* bits = &part[region.bitOffset + s * region.bitSetStride + g * BIT_GLYPH_SIZE];
        std::uint8_t* bytes =
            &part[region.byteOffset + s * region.byteSetStride + g * HAN_BYTE_GLYPH_SIZE];
        for (int r = 0; r < GLYPH_ROWS; ++r) {
          bits[r * BIT_GLYPH_STRIDE] = glyph[2 * r];  // bytes 2 and 3 of the row stay 0
          bits[r * BIT_GLYPH_STRIDE + 1] = glyph[2 * r + 1];
        }
        for (int i = 0; i < HAN_FILE_GLYPH_SIZE; ++i) ExpandBits(glyph[i], &bytes[8 * i]);
      }
    }
  }
  std::copy(part.begin(), part.end(), FontBank[slot].bytes);
  return 1;
}

int LoadEngFontFor(const char* call, const char* fileName, int slot) {
  if (!SlotUsable(call, slot)) return 0;
  std::vector<std::uint8_t> file(ENG_FONT_FILE_SIZE, 0);
  if (!ReadFileStart(call, "English font", fileName, file.data(), file.size())) return 0;

  std::vector<std::uint8_t> part(ENG_PART_SIZE, 0);
  constexpr int byteStart = ENG_BYTE_OFFSET - ENG_BIT_OFFSET;
  for (int g = 0; g < ENG_GLYPH_COUNT; ++g) {
    for (int r = 0; r < GLYPH_ROWS; ++r) {
      const std::uint8_t row = file[g * ENG_FILE_GLYPH_SIZE + r];
      part[g * BIT_GLYPH_SIZE + r * BIT_GLYPH_STRIDE] = row;  // bytes 1..3 of the row stay 0
      ExpandBits(row, &part[byteStart + g * ENG_BYTE_GLYPH_SIZE + r * ENG_GLYPH_WIDTH]);
    }
  }
  std::copy(part.begin(), part.end(), FontBank[slot].bytes + ENG_BIT_OFFSET);
  return 1;
}

}  // namespace

int LoadHanFont(const char* fileName, int slot) {
  return LoadHanFontFor("LoadHanFont", fileName, slot);
}

int LoadEngFont(const char* fileName, int slot) {
  return LoadEngFontFor("LoadEngFont", fileName, slot);
}

int OpenHan(const char* hanFontFile, const char* engFontFile, const char* reserved,
            std::uint16_t slot) {
  (void)reserved;
  // HanLastError is set before the message shows, so that a program's message
  // handler can read it too.
  if (slot >= FONT_SLOT_COUNT) {
    SlotUsable("OpenHan", slot);
    return HanError(kSlotRangeText);
  }
  if (LoadHanFontFor("OpenHan", hanFontFile, slot) == 0) return HanError(kFontFileText);
  if (LoadEngFontFor("OpenHan", engFontFile, slot) == 0) return HanError(kFontFileText);

  // The table's first KS-to-Johab byte tells whether the library was started. A
  // started library gets back the canvases that CloseHan released or that could
  // not be made, and keeps the ones it has with their colours.
  if (CodeTable[KS_TO_JOHAB_OFFSET] != 0) {
    CreateMissingCanvases();
    return 1;
  }

  std::FILE* codeFile = OpenDataFileFor("OpenHan", "code table", "Code.Dat");
  if (codeFile == nullptr) return HanError(kCodeFileText);
  // The table's byte is 0 here: either the first start or a table whose entry is
  // zero, and both make fresh canvases (CreateImage releases an existing one).
  CreateImage(&ConvGlyphCanvas, CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BPP);
  CreateImage(&PlainGlyphCanvas, CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_BPP);
  // A short file leaves the rest of the table as it was.
  const std::size_t ignored = std::fread(CodeTable, 1, sizeof CodeTable, codeFile);
  (void)ignored;
  std::fclose(codeFile);
  return 1;
}

void CloseHan() {
  ReleaseCanvas(&ConvGlyphCanvas);
  ReleaseCanvas(&PlainGlyphCanvas);
}
