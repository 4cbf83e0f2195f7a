// Movable global memory blocks. A block never moves here; the handle is the block's
// record, checked against the set of live blocks so that a stale or foreign handle
// is refused instead of being written through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

#include "platform/testing.h"
#include "platform/win32.h"

struct HGLOBAL__ {
  SIZE_T size;
  long locks;
  alignas(std::max_align_t) unsigned char data[1];
};

namespace {

std::unordered_set<HGLOBAL>& LiveBlocks() {
  static auto* blocks = new std::unordered_set<HGLOBAL>;  // never destroyed: safe at exit
  return *blocks;
}
SIZE_T liveBytes = 0;
long allocationCount = 0;
long failAt = 0;  // allocation number (of allocationCount) that fails; 0: none
SIZE_T allocationLimit = GLOBAL_ALLOC_LIMIT;

bool IsLive(HGLOBAL block) { return block != nullptr && LiveBlocks().count(block) != 0; }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  ++allocationCount;
  if (failAt != 0 && allocationCount == failAt) {
    failAt = 0;
    return nullptr;
  }
  if (bytes == 0 || bytes > allocationLimit) return nullptr;
  if (bytes > SIZE_MAX - offsetof(HGLOBAL__, data)) return nullptr;  // the record would wrap
  const SIZE_T total = offsetof(HGLOBAL__, data) + bytes;
  void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(1, total) : std::malloc(total);
  if (memory == nullptr) return nullptr;
  auto* block = static_cast<HGLOBAL>(memory);
  block->size = bytes;
  block->locks = 0;
  LiveBlocks().insert(block);
  liveBytes += bytes;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (!IsLive(block)) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (!IsLive(block) || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!IsLive(block)) return block;
  LiveBlocks().erase(block);
  liveBytes -= block->size;
  std::free(block);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL block) { return IsLive(block) ? block->size : 0; }

void PlatformFailAllocation(long nth) { failAt = nth > 0 ? allocationCount + nth : 0; }
long PlatformAllocationCount() { return allocationCount; }
std::size_t PlatformLiveMemoryBlocks() { return LiveBlocks().size(); }
std::size_t PlatformLiveMemoryBytes() { return liveBytes; }
void PlatformSetAllocationLimit(std::size_t bytes) { allocationLimit = bytes; }
