// Logical palettes. They only remember their entries: every bitmap drawn here is
// true colour, and the colours of a device-independent bitmap come from its own
// colour table.
#include <algorithm>
#include <new>
#include <unordered_set>

#include "platform/palette_internal.h"
#include "platform/testing.h"

namespace {

std::unordered_set<HPALETTE>& LivePalettes() {
  static auto* palettes = new std::unordered_set<HPALETTE>;
  return *palettes;
}

void Destroy(HPALETTE palette) {
  LivePalettes().erase(palette);
  delete palette;
}

}  // namespace

bool IsPaletteObject(HPALETTE palette) {
  return palette != nullptr && LivePalettes().count(palette) != 0;
}

HPALETTE CreatePalette(const LOGPALETTE* description) {
  if (description == nullptr || description->palNumEntries == 0 || description->palNumEntries > 256)
    return nullptr;
  auto* palette = new (std::nothrow) HPALETTE__{};
  if (palette == nullptr) return nullptr;
  palette->count = description->palNumEntries;
  std::copy_n(description->palPalEntry, palette->count, palette->entries);
  LivePalettes().insert(palette);
  return palette;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto* palette = static_cast<HPALETTE>(object);
  if (!IsPaletteObject(palette) || palette->deletePending) return FALSE;
  if (palette->selections > 0) {
    palette->deletePending = true;
    return TRUE;
  }
  Destroy(palette);
  return TRUE;
}

void RetainPalette(HPALETTE palette) {
  if (IsPaletteObject(palette)) ++palette->selections;
}

void ReleasePalette(HPALETTE palette) {
  if (!IsPaletteObject(palette) || palette->selections == 0) return;
  if (--palette->selections == 0 && palette->deletePending) Destroy(palette);
}

std::size_t PlatformLivePalettes() { return LivePalettes().size(); }
