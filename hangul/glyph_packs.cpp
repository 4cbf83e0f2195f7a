// Glyph packs: each font slot's own pack and the library-wide fallback packs, read
// and checked by the embedded core's pack reader, and the look-ups the drawing calls
// make in them.
#include <sys/mman.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/hanbitmap_core.h"
#include "hangul/data_files_internal.h"
#include "hangul/hangul_internal.h"
#include "platform/last_error_internal.h"

namespace {

// A file mapped read-only, unmapped when its owner goes.
struct Mapping {
  void* address = nullptr;
  std::size_t size = 0;
  Mapping() = default;
  Mapping(Mapping&& o) noexcept : address(o.address), size(o.size) { o.address = nullptr; }
  Mapping& operator=(Mapping&& o) noexcept {
    std::swap(address, o.address);
    std::swap(size, o.size);
    return *this;
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  ~Mapping() {
    if (address != nullptr) munmap(address, size);
  }
};

// One pack in use: its checked bytes, mapped from a file (or, where it cannot be
// mapped, read into memory), or the caller's.
struct Pack {
  Mapping mapped;
  std::vector<std::uint8_t> owned;
  const std::uint8_t* data = nullptr;
  std::string path;  // where it was read from; "" for a pack in the caller's memory
};

Pack SlotPacks[FONT_SLOT_COUNT];
Pack FallbackPacks[HAN_FALLBACK_PACKS];
int FallbackCount = 0;

bool PackSlotUsable(const char* call, int slot) {
  if (slot == HAN_PACK_FALLBACK || (slot >= 0 && slot < FONT_SLOT_COUNT)) {
    if (slot != HAN_PACK_FALLBACK || FallbackCount < HAN_FALLBACK_PACKS) return true;
    SetHanLastError(call, "",
                    "there are already " + std::to_string(HAN_FALLBACK_PACKS) +
                        " fallback packs; drop them first");
    return false;
  }
  SetHanLastError(call, "", "font slot " + std::to_string(slot) + " is not one of 0..9 or -1");
  return false;
}

// The pack glyph of each Johab code of the symbol and Hanja area as last found, for
// the Johab and KS calls, which would otherwise go through CodeTable and search the
// packs for every symbol and Hanja they draw: by (lead - 0xD9) * 256 + trail, with
// the slot it was found for (plus 2; 0: not yet looked up, so that a slot change
// looks again). Made when a pack comes in and emptied whenever the packs change, so
// drawing never allocates.
constexpr std::uint8_t JOHAB_AREA_FIRST = 0xD9, JOHAB_AREA_LAST = 0xF9;
constexpr std::size_t JOHAB_AREA_CODES = (JOHAB_AREA_LAST - JOHAB_AREA_FIRST + 1) * 256;
struct CachedGlyph {
  const std::uint8_t* rows;
  std::uint8_t width, height;
  std::int8_t slotPlus2;
};
std::vector<CachedGlyph> KsGlyphCache;

// Counts the packs in use, for the drawing calls' quick test, and forgets the
// glyphs found in the packs before.
void Recount() {
  int count = FallbackCount;
  for (const Pack& pack : SlotPacks) count += pack.data != nullptr;
  HanPackCount = count;
  if (count == 0)
    std::vector<CachedGlyph>().swap(KsGlyphCache);
  else
    KsGlyphCache.assign(JOHAB_AREA_CODES, CachedGlyph{nullptr, 0, 0, 0});
}

// The KS index (94 * (row - 1) + column - 1) of the character that the Johab code
// (lead, trail) stands for, as JohabPackCodePoint describes it; -1 for none.
int JohabKsIndex(std::uint8_t lead, std::uint8_t trail) {
  if (lead < 0xD9 || lead > 0xF9 || CodeTable[KS_TO_JOHAB_OFFSET] == 0) return -1;
  const std::size_t entry = 512 * std::size_t{lead - 0x80u} + 2 * std::size_t{trail};
  const std::uint8_t ksLead = CodeTable[JOHAB_TO_KS_OFFSET + entry];
  const std::uint8_t ksTrail = CodeTable[JOHAB_TO_KS_OFFSET + entry + 1];
  if (ksLead < 0xA1 || ksLead > 0xFE || ksTrail < 0xA1 || ksTrail > 0xFE) return -1;
  // Only a code that the table takes back to itself is that KS character's: the
  // placeholder that codes without a counterpart get (A1 A1) fails this.
  const std::size_t back = KS_TO_JOHAB_OFFSET + 512 * std::size_t{ksLead - 0x80u} + 2 * ksTrail;
  if (CodeTable[back] != lead || CodeTable[back + 1] != trail) return -1;
  return 94 * (ksLead - 0xA1) + (ksTrail - 0xA1);
}

void Install(Pack&& pack, int slot) {
  if (slot == HAN_PACK_FALLBACK)
    FallbackPacks[FallbackCount++] = std::move(pack);
  else
    SlotPacks[slot] = std::move(pack);
  Recount();
}

// The glyph of `codepoint` in `data` (null: none).
PackGlyphRows Look(const std::uint8_t* data, std::uint32_t codepoint) {
  PackGlyphRows glyph;
  if (data == nullptr) return glyph;
  glyph.width = han_core_pack_glyph(data, codepoint, &glyph.rows);
  if (glyph.width != 0) glyph.height = han_core_pack_height(data);
  return glyph;
}

}  // namespace

std::int32_t HanPackCount = 0;

PackGlyphRows FindPackGlyph(std::uint32_t codepoint) {
  if (CurrentFontSlot >= 0 && CurrentFontSlot < FONT_SLOT_COUNT) {
    const PackGlyphRows own = Look(SlotPacks[CurrentFontSlot].data, codepoint);
    if (own.width != 0) return own;
  }
  for (int i = 0; i < FallbackCount; ++i) {
    const PackGlyphRows glyph = Look(FallbackPacks[i].data, codepoint);
    if (glyph.width != 0) return glyph;
  }
  return PackGlyphRows{};
}

std::uint32_t JohabPackCodePoint(std::uint8_t lead, std::uint8_t trail) {
  const int index = JohabKsIndex(lead, trail);
  return index < 0 ? 0 : KsX1001Unicode[index];
}

PackGlyphRows FindJohabPackGlyph(std::uint8_t lead, std::uint8_t trail) {
  PackGlyphRows glyph;
  if (lead < JOHAB_AREA_FIRST || lead > JOHAB_AREA_LAST || KsGlyphCache.empty()) return glyph;
  CachedGlyph& cached =
      KsGlyphCache[static_cast<std::size_t>(lead - JOHAB_AREA_FIRST) * 256u + trail];
  if (cached.slotPlus2 != CurrentFontSlot + 2) {
    // Before "Code.Dat" is read nothing is found, and nothing is remembered.
    if (CodeTable[KS_TO_JOHAB_OFFSET] == 0) return glyph;
    const std::uint32_t codepoint = JohabPackCodePoint(lead, trail);
    const PackGlyphRows found = codepoint != 0 ? FindPackGlyph(codepoint) : PackGlyphRows{};
    cached = CachedGlyph{found.rows, static_cast<std::uint8_t>(found.width),
                         static_cast<std::uint8_t>(found.height),
                         static_cast<std::int8_t>(CurrentFontSlot + 2)};
  }
  glyph.rows = cached.rows;
  glyph.width = cached.width;
  glyph.height = cached.height;
  return glyph;
}

int LoadHanPack(const char* fileName, int slot) {
  static const char CALL[] = "LoadHanPack";
  if (!PackSlotUsable(CALL, slot)) return 0;
  if (fileName == nullptr) {
    SetHanLastError(CALL, "", "no file name given for the glyph pack");
    return 0;
  }
  const std::string path = ResolveHanDataFile(fileName);
  std::string why;
  std::FILE* file = OpenHanDataFile(path, &why);
  if (file == nullptr) {
    SetHanLastError(CALL, path, why + " (glyph pack)");
    return 0;
  }
  // Mapped: the pages of the glyphs a text never draws are never read, so even the
  // Plane 0 pack costs its check of the index alone. Checked once here.
  Pack pack;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (end > 0 && static_cast<unsigned long>(end) <= 0xFFFFFFFFu) {
      void* at =
          mmap(nullptr, static_cast<std::size_t>(end), PROT_READ, MAP_PRIVATE, fileno(file), 0);
      if (at != MAP_FAILED) {
        pack.mapped.address = at;
        pack.mapped.size = static_cast<std::size_t>(end);
      }
    }
    std::rewind(file);
  }
  if (pack.mapped.address != nullptr) {
    std::fclose(file);
    const auto* bytes = static_cast<const std::uint8_t*>(pack.mapped.address);
    if (han_core_pack_check(bytes, static_cast<std::uint32_t>(pack.mapped.size)) == 0) {
      SetHanLastError(CALL, path, "not a glyph pack, or a malformed or truncated one");
      return 0;
    }
    pack.data = bytes;
    pack.path = path;
    Install(std::move(pack), slot);
    return 1;
  }
  // Where the file cannot be mapped (a pipe, an odd file system): read whole.
  std::uint8_t buffer[65536];
  std::size_t got = 0;
  bool tooLarge = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (pack.owned.size() + got > 0xFFFFFFFFu) {
      tooLarge = true;
      break;
    }
    pack.owned.insert(pack.owned.end(), buffer, buffer + got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || tooLarge) {
    SetHanLastError(CALL, path, failed ? "read error (glyph pack)" : "larger than 4 GB");
    return 0;
  }
  if (han_core_pack_check(pack.owned.data(), static_cast<std::uint32_t>(pack.owned.size())) == 0) {
    SetHanLastError(CALL, path, "not a glyph pack, or a malformed or truncated one");
    return 0;
  }
  pack.data = pack.owned.data();
  pack.path = path;
  Install(std::move(pack), slot);
  return 1;
}

int UseHanPack(const std::uint8_t* data, std::uint32_t size, int slot) {
  static const char CALL[] = "UseHanPack";
  if (!PackSlotUsable(CALL, slot)) return 0;
  if (han_core_pack_check(data, size) == 0) {
    SetHanLastError(CALL, "", "not a glyph pack, or a malformed or truncated one");
    return 0;
  }
  Pack pack;
  pack.data = data;
  Install(std::move(pack), slot);
  return 1;
}

void DropHanPack(int slot) {
  if (slot == HAN_PACK_FALLBACK) {
    for (Pack& pack : FallbackPacks) pack = Pack{};
    FallbackCount = 0;
  } else if (slot >= 0 && slot < FONT_SLOT_COUNT) {
    SlotPacks[slot] = Pack{};
  }
  Recount();
}

int LoadInstalledHanPacks() {
  for (const char* name : {"Plane0.Pack", "KSX1001.Pack"}) {
    const std::string path = ResolveHanDataFile(name);
    for (int i = 0; i < FallbackCount; ++i)
      if (FallbackPacks[i].path == path) return FallbackCount;
    if (LoadHanPack(name, HAN_PACK_FALLBACK) != 0) return FallbackCount;
  }
  return FallbackCount;
}

int FindHanPackGlyph(std::uint32_t codepoint, const std::uint8_t** rows, int* height) {
  const PackGlyphRows glyph = FindPackGlyph(codepoint);
  if (glyph.width == 0) return 0;
  if (rows != nullptr) *rows = glyph.rows;
  if (height != nullptr) *height = glyph.height;
  return glyph.width;
}
