// Movable global memory blocks and the test hooks around them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/testing_internal.h"
#include "platform/win32.h"

namespace {

TEST(Kernel, BlocksAreZeroedLockedAndFreedOnce) {
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  const std::size_t bytes = PlatformLiveMemoryBytes();
  HGLOBAL block = GlobalAlloc(GHND, 1000);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 1000u);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks + 1);
  EXPECT_EQ(PlatformLiveMemoryBytes(), bytes + 1000);

  auto* data = static_cast<std::uint8_t*>(GlobalLock(block));
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(data[i], 0) << i;
  std::memset(data, 0x5A, 1000);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignof(std::max_align_t), 0u);

  // Locks count: the block stays locked until as many unlocks as locks.
  EXPECT_EQ(GlobalLock(block), data);
  EXPECT_EQ(GlobalUnlock(block), TRUE);
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GlobalUnlock(block), FALSE) << "an unlocked block cannot be unlocked again";
  EXPECT_EQ(GlobalLock(block), data) << "a block never moves";
  EXPECT_EQ(data[999], 0x5A);
  GlobalUnlock(block);

  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
  EXPECT_EQ(PlatformLiveMemoryBytes(), bytes);
  // A freed handle is refused everywhere, not written through.
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
}

// Blocks on both sides of the size from which they get pages of their own
// (4 MB) behave alike: zeroed when asked, writable to their last byte, counted,
// freed once. The address sanitizer watches the malloc'd ones.
TEST(Kernel, BigBlocksBehaveAsSmallOnes) {
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  const std::size_t bytes = PlatformLiveMemoryBytes();
  const std::size_t big = std::size_t{4} << 20;
  for (std::size_t size : {big - 1, big, 3 * big + 5}) {
    for (UINT flags : {GHND, GMEM_MOVEABLE}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, flags " << flags);
      HGLOBAL block = GlobalAlloc(flags, size);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(GlobalSize(block), size);
      EXPECT_EQ(PlatformLiveMemoryBytes(), bytes + size);
      auto* data = static_cast<std::uint8_t*>(GlobalLock(block));
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignof(std::max_align_t), 0u);
      for (std::size_t at = 0; at < size; at += 4096) {
        if (flags == GHND) {
          ASSERT_EQ(data[at], 0) << at;
        }
        data[at] = 0x5A;
      }
      if (flags == GHND) {
        EXPECT_EQ(data[size - 1], 0);
      }
      data[size - 1] = 0xA5;
      EXPECT_EQ(GlobalUnlock(block), FALSE);
      EXPECT_EQ(GlobalFree(block), nullptr);
      EXPECT_EQ(GlobalFree(block), block) << "freed once";
    }
  }
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
  EXPECT_EQ(PlatformLiveMemoryBytes(), bytes);
}

// A freed block's handle stays refused when its memory and its slot serve new
// blocks: each new block is its own handle, and the old one reaches none of them.
TEST(Kernel, StaleHandlesAreRefusedAfterReuse) {
  HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 64);
  ASSERT_NE(stale, nullptr);
  void* staleData = GlobalLock(stale);
  GlobalUnlock(stale);
  ASSERT_EQ(GlobalFree(stale), nullptr);
  bool memoryReused = false;
  for (int i = 0; i < 64; ++i) {  // the same size, uncleared: malloc hands the memory back soon
    HGLOBAL fresh = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, stale);
    memoryReused = memoryReused || GlobalLock(fresh) == staleData;
    EXPECT_EQ(GlobalLock(stale), nullptr);
    EXPECT_EQ(GlobalSize(stale), 0u);
    EXPECT_EQ(GlobalUnlock(stale), FALSE);
    EXPECT_EQ(GlobalFree(stale), stale);
    EXPECT_EQ(GlobalSize(fresh), 64u) << "the stale handle freed the new block";
    GlobalUnlock(fresh);
    ASSERT_EQ(GlobalFree(fresh), nullptr);
  }
  if (!memoryReused) std::printf("note: the allocator never handed the freed memory back\n");
}

TEST(Kernel, ForeignAndNullHandlesAreRefused) {
  alignas(std::max_align_t) unsigned char notABlock[64] = {};
  const auto foreign = reinterpret_cast<HGLOBAL>(notABlock);
  EXPECT_EQ(GlobalLock(foreign), nullptr);
  EXPECT_EQ(GlobalUnlock(foreign), FALSE);
  EXPECT_EQ(GlobalSize(foreign), 0u);
  EXPECT_EQ(GlobalFree(foreign), foreign);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
  EXPECT_EQ(GlobalUnlock(nullptr), FALSE);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  for (unsigned char byte : notABlock) EXPECT_EQ(byte, 0);
}

TEST(Kernel, SizesBeyondTheLimitAreRefused) {
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  EXPECT_EQ(GlobalAlloc(GHND, 0), nullptr);
  EXPECT_EQ(GlobalAlloc(GHND, GLOBAL_ALLOC_LIMIT + 1), nullptr);
  EXPECT_EQ(GlobalAlloc(GHND, SIZE_MAX), nullptr);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, SIZE_MAX - 8), nullptr);

  PlatformSetAllocationLimit(4096);
  HGLOBAL largest = GlobalAlloc(GHND, 4096);
  EXPECT_NE(largest, nullptr);
  EXPECT_EQ(GlobalAlloc(GHND, 4097), nullptr);
  // Even without a limit, a size whose record would wrap around is refused.
  PlatformSetAllocationLimit(SIZE_MAX);
  EXPECT_EQ(GlobalAlloc(GHND, SIZE_MAX - 8), nullptr);
  EXPECT_EQ(GlobalAlloc(GHND, SIZE_MAX), nullptr);
  PlatformSetAllocationLimit(GLOBAL_ALLOC_LIMIT);
  HGLOBAL larger = GlobalAlloc(GMEM_MOVEABLE, 4097);
  EXPECT_NE(larger, nullptr);
  GlobalFree(largest);
  GlobalFree(larger);
  EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
}

TEST(Kernel, TheFailureHookFailsExactlyTheChosenAllocation) {
  const long before = PlatformAllocationCount();
  PlatformFailAllocation(3);
  HGLOBAL first = GlobalAlloc(GHND, 16);
  HGLOBAL second = GlobalAlloc(GHND, 16);
  HGLOBAL third = GlobalAlloc(GHND, 16);
  HGLOBAL fourth = GlobalAlloc(GHND, 16);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr) << "the hook fires once";
  EXPECT_EQ(PlatformAllocationCount(), before + 4) << "failed calls count too";

  PlatformFailAllocation(1);
  EXPECT_EQ(GlobalAlloc(GHND, 16), nullptr);
  PlatformFailAllocation(1);
  PlatformFailAllocation(0);  // disarmed
  HGLOBAL fifth = GlobalAlloc(GHND, 16);
  EXPECT_NE(fifth, nullptr);
  for (HGLOBAL block : {first, second, fourth, fifth}) EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace
