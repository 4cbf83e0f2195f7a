// Movable global memory blocks. A block never moves here. Its handle is no address
// but a number: the block's slot in a table and the slot's generation, which goes
// up each time a block in that slot is freed. So a stale handle (of a freed block,
// even once its memory or its slot serves another) and a foreign one are refused
// instead of being written through.
// Every call may come from any thread: one mutex guards the table, the counters
// and each block's lock count, and is never held across a block's malloc or
// free. Big blocks get pages of their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/testing_internal.h"
#include "platform/win32.h"

struct HGLOBAL__ {
  SIZE_T size;
  long locks;
  bool mapped;  // a big block of its own pages (MapBigBlock), else from malloc
  alignas(std::max_align_t) unsigned char data[1];
};

namespace {

// The table of blocks: a handle names a slot and the generation it was given in.
// A slot of a freed block waits in FreeSlots() for the next block, with its
// generation one up, so that the freed block's handle no longer matches it.
struct Slot {
  HGLOBAL__* block;           // null while free
  std::uintptr_t generation;  // below kGenerations
};
// A handle's low bits hold the generation, its high bits the slot's number plus
// one (so that no handle is null): 32 and 32 on 64-bit systems. A stale handle
// is taken for a live one only after its slot has served 2^32 blocks since.
constexpr int kGenerationBits = sizeof(std::uintptr_t) * 4;
constexpr std::uintptr_t kGenerations = std::uintptr_t{1} << kGenerationBits;

std::vector<Slot>& Slots() {
  static auto* slots = new std::vector<Slot>;  // never destroyed: safe at exit
  return *slots;
}
std::vector<std::size_t>& FreeSlots() {
  static auto* free = new std::vector<std::size_t>;
  return *free;
}
std::mutex bookkeeping;  // guards the table, what follows and every block's `locks`
SIZE_T liveBytes = 0;
long allocationCount = 0;
long failAt = 0;  // allocation number (of allocationCount) that fails; 0: none
SIZE_T allocationLimit = GLOBAL_ALLOC_LIMIT;

// The handle of the block in slot `slot` while the slot is at `generation`.
HGLOBAL HandleOf(std::size_t slot, std::uintptr_t generation) {
  return reinterpret_cast<HGLOBAL>((std::uintptr_t{slot} + 1) << kGenerationBits | generation);
}

// The live block a handle names, or null for a stale, foreign or null handle.
// Callers hold `bookkeeping`.
HGLOBAL__* Find(HGLOBAL handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const std::uintptr_t number = value >> kGenerationBits;
  const std::vector<Slot>& slots = Slots();
  if (number == 0 || number > slots.size()) return nullptr;
  const Slot& slot = slots[number - 1];
  return slot.generation == (value & (kGenerations - 1)) ? slot.block : nullptr;
}

using Guard = std::lock_guard<std::mutex>;

// Blocks of this size and more (the pixels of big pictures) get pages of their
// own, which the kernel may back with huge pages: a 64-megapixel picture then
// takes a few dozen page faults on first touch instead of some sixteen thousand.
constexpr SIZE_T BIG_BLOCK = SIZE_T{4} << 20;

// `total` bytes of zeroed pages for a big block, asked to be backed by huge
// pages; null where that cannot be had (and on systems without mmap), and the
// caller takes the block from malloc instead.
void* MapBigBlock(SIZE_T total) {
#if defined(__linux__)
  // Huge pages only back whole aligned 2 MB stretches: map 2 MB more than asked,
  // then give back the head before the first boundary and what is left after the
  // block, so that no stretch at its start or end falls back to small pages.
  constexpr SIZE_T kHugePage = SIZE_T{2} << 20;
  if (total > SIZE_MAX - kHugePage) return nullptr;
  void* mapped =
      mmap(nullptr, total + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  const std::uintptr_t page = 4096;  // mmap's granularity on every Linux this runs on
  const std::uintptr_t used = (aligned + total + page - 1) & ~(page - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (start + total + kHugePage > used)
    munmap(reinterpret_cast<void*>(used), start + total + kHugePage - used);
  void* memory = reinterpret_cast<void*>(aligned);
  madvise(memory, total, MADV_HUGEPAGE);  // advice only: without it the block still works
  return memory;
#else
  (void)total;
  return nullptr;
#endif
}

void ReleaseBlockMemory(HGLOBAL__* block) {
#if defined(__linux__)
  if (block->mapped) {
    munmap(block, offsetof(HGLOBAL__, data) + block->size);
    return;
  }
#endif
  std::free(block);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  {
    const Guard guard(bookkeeping);
    ++allocationCount;
    if (failAt != 0 && allocationCount == failAt) {
      failAt = 0;
      return nullptr;
    }
    if (bytes == 0 || bytes > allocationLimit) return nullptr;
  }
  if (bytes > SIZE_MAX - offsetof(HGLOBAL__, data)) return nullptr;  // the record would wrap
  const SIZE_T total = offsetof(HGLOBAL__, data) + bytes;
  void* memory = bytes >= BIG_BLOCK ? MapBigBlock(total) : nullptr;  // zeroed, as pages come
  const bool mapped = memory != nullptr;
  if (!mapped) memory = (flags & GMEM_ZEROINIT) ? std::calloc(1, total) : std::malloc(total);
  if (memory == nullptr) return nullptr;
  auto* block = static_cast<HGLOBAL__*>(memory);
  block->size = bytes;
  block->locks = 0;
  block->mapped = mapped;
  HGLOBAL handle = nullptr;
  {
    const Guard guard(bookkeeping);
    std::vector<Slot>& slots = Slots();
    std::vector<std::size_t>& free = FreeSlots();
    try {
      // Room for the slot's return to the free list is made now, so that GlobalFree
      // never needs memory.
      if (free.empty()) {
        free.reserve(slots.size() + 1);
        slots.push_back(Slot{nullptr, 0});
        free.push_back(slots.size() - 1);
      }
    } catch (const std::bad_alloc&) {
    }
    if (!free.empty()) {
      const std::size_t slot = free.back();
      free.pop_back();
      slots[slot].block = block;
      handle = HandleOf(slot, slots[slot].generation);
      liveBytes += bytes;
    }
  }
  if (handle == nullptr) ReleaseBlockMemory(block);  // no room for its slot
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  const Guard guard(bookkeeping);
  HGLOBAL__* block = Find(handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  const Guard guard(bookkeeping);
  HGLOBAL__* block = Find(handle);
  if (block == nullptr || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  HGLOBAL__* block;
  {
    const Guard guard(bookkeeping);
    block = Find(handle);
    if (block == nullptr) return handle;
    const std::size_t number = (reinterpret_cast<std::uintptr_t>(handle) >> kGenerationBits) - 1;
    Slot& slot = Slots()[number];
    slot.block = nullptr;
    slot.generation = (slot.generation + 1) & (kGenerations - 1);
    FreeSlots().push_back(number);  // within the room GlobalAlloc made
    liveBytes -= block->size;
  }
  ReleaseBlockMemory(block);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  const Guard guard(bookkeeping);
  const HGLOBAL__* block = Find(handle);
  return block != nullptr ? block->size : 0;
}

void PlatformFailAllocation(long nth) {
  const Guard guard(bookkeeping);
  failAt = nth > 0 ? allocationCount + nth : 0;
}

long PlatformAllocationCount() {
  const Guard guard(bookkeeping);
  return allocationCount;
}

std::size_t PlatformLiveMemoryBlocks() {
  const Guard guard(bookkeeping);
  return Slots().size() - FreeSlots().size();  // every other slot holds a live block
}

std::size_t PlatformLiveMemoryBytes() {
  const Guard guard(bookkeeping);
  return liveBytes;
}

void PlatformSetAllocationLimit(std::size_t bytes) {
  const Guard guard(bookkeeping);
  allocationLimit = bytes;
}
