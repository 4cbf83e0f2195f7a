// Movable global memory blocks. A block never moves here; the handle is the block's
// record, checked against the set of live blocks so that a stale or foreign handle
// is refused instead of being written through. Every call may come from any
// thread: one mutex guards the live set, the counters and each block's lock count,
// and is never held across malloc or free. Big blocks get pages of their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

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

std::unordered_set<HGLOBAL>& LiveBlocks() {
  static auto* blocks = new std::unordered_set<HGLOBAL>;  // never destroyed: safe at exit
  return *blocks;
}
std::mutex bookkeeping;  // guards the live set, what follows and every block's `locks`
SIZE_T liveBytes = 0;
long allocationCount = 0;
long failAt = 0;  // allocation number (of allocationCount) that fails; 0: none
SIZE_T allocationLimit = GLOBAL_ALLOC_LIMIT;

// Callers hold `bookkeeping`.
bool IsLive(HGLOBAL block) { return block != nullptr && LiveBlocks().count(block) != 0; }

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

void ReleaseBlockMemory(HGLOBAL block) {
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
  auto* block = static_cast<HGLOBAL>(memory);
  block->size = bytes;
  block->locks = 0;
  block->mapped = mapped;
  const Guard guard(bookkeeping);
  LiveBlocks().insert(block);
  liveBytes += bytes;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  const Guard guard(bookkeeping);
  if (!IsLive(block)) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL block) {
  const Guard guard(bookkeeping);
  if (!IsLive(block) || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  {
    const Guard guard(bookkeeping);
    if (!IsLive(block)) return block;
    LiveBlocks().erase(block);
    liveBytes -= block->size;
  }
  ReleaseBlockMemory(block);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL block) {
  const Guard guard(bookkeeping);
  return IsLive(block) ? block->size : 0;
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
  return LiveBlocks().size();
}

std::size_t PlatformLiveMemoryBytes() {
  const Guard guard(bookkeeping);
  return liveBytes;
}

void PlatformSetAllocationLimit(std::size_t bytes) {
  const Guard guard(bookkeeping);
  allocationLimit = bytes;
}
