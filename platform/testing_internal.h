// Hooks for tests: capture message boxes instead of showing them, make a chosen
// memory allocation fail, and count what is still alive, so that every
// out-of-memory path and every leak of the library can be tested.
//
// Threads: every hook may be called from any thread, at the same time as the
// calls it watches; the counts are taken under the platform's locks. The record
// returned by PlatformCapturedMessageBoxes is read while no other thread shows a
// box.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32.h"

struct CapturedMessageBox {
  std::string caption;  // CP949 bytes, as passed
  std::string text;     // CP949 bytes, as passed
  UINT type;
  HWND owner;
};

// While on, MessageBoxA records its arguments and returns IDOK without showing anything
// (a handler set with SetMessageBoxHandler still comes first).
void PlatformCaptureMessageBoxes(bool on);
const std::vector<CapturedMessageBox>& PlatformCapturedMessageBoxes();
void PlatformClearCapturedMessageBoxes();

// Makes the n-th GlobalAlloc from now fail (1: the next one); 0 disarms it.
void PlatformFailAllocation(long nth);
// GlobalAlloc calls made since the program started (successful or not).
long PlatformAllocationCount();
// Blocks allocated and not yet freed, and their bytes.
std::size_t PlatformLiveMemoryBlocks();
std::size_t PlatformLiveMemoryBytes();
// Palette objects not yet deleted (including those whose deletion waits for a context).
std::size_t PlatformLivePalettes();
// Lowers (or restores, with GLOBAL_ALLOC_LIMIT) the largest block GlobalAlloc hands out.
void PlatformSetAllocationLimit(std::size_t bytes);
