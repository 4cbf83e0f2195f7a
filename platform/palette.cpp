// Logical palettes. They only remember their entries: every bitmap drawn here is
// true colour, and the colours of a device-independent bitmap come from its own
// colour table. Any thread may make, select and delete palettes: one mutex guards
// the live set and each palette's selection count and pending deletion; a
// palette's entries never change after CreatePalette, so reading them needs none.
#include <algorithm>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/palette_internal.h"
#include "platform/testing_internal.h"

namespace {

std::mutex bookkeeping;  // guards the live set, `selections` and `deletePending`
using Guard = std::lock_guard<std::mutex>;

std::unordered_set<HPALETTE>& LivePalettes() {
  static auto* palettes = new std::unordered_set<HPALETTE>;
  return *palettes;
}

// Callers hold `bookkeeping`.
bool IsLive(HPALETTE palette) { return palette != nullptr && LivePalettes().count(palette) != 0; }

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* description) {
  if (description == nullptr || description->palNumEntries == 0 || description->palNumEntries > 256)
    return nullptr;
  auto* palette = new (std::nothrow) HPALETTE__{};
  if (palette == nullptr) return nullptr;
  palette->count = description->palNumEntries;
  std::copy_n(description->palPalEntry, palette->count, palette->entries);
  const Guard guard(bookkeeping);
  LivePalettes().insert(palette);
  return palette;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto* palette = static_cast<HPALETTE>(object);
  {
    const Guard guard(bookkeeping);
    if (!IsLive(palette) || palette->deletePending) return FALSE;
    if (palette->selections > 0) {
      palette->deletePending = true;
      return TRUE;
    }
    LivePalettes().erase(palette);
  }
  delete palette;
  return TRUE;
}

bool RetainPalette(HPALETTE palette) {
  const Guard guard(bookkeeping);
  if (!IsLive(palette) || palette->deletePending) return false;
  ++palette->selections;
  return true;
}

void ReleasePalette(HPALETTE palette) {
  {
    const Guard guard(bookkeeping);
    if (!IsLive(palette) || palette->selections == 0) return;
    if (--palette->selections > 0 || !palette->deletePending) return;
    LivePalettes().erase(palette);
  }
  delete palette;
}

std::size_t PlatformLivePalettes() {
  const Guard guard(bookkeeping);
  return LivePalettes().size();
}
