// han_soak: the demonstration window's scrolling display run for a long time
// without a display, to show that memory stays flat and how fast ticks come.
// Runs the real THanWin on the headless backend in a folder holding the data
// files: start-up, Enter, then N ticks, each repainting the window as on screen.
//
// usage: han_soak [--dir FOLDER] [--ticks N]     (default: the current folder, 1000000)
//
// Prints the process's resident memory and the library's live memory blocks
// before the first tick, after the first 1% of them (once every cache and the
// stream's buffer have settled), and at the end, and the ticks per second. The
// exit status is 1 when memory grew between the settled point and the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Sample.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "platform/testing_internal.h"

namespace {

long ResidentKilobytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Memory {
  long residentKb;
  std::size_t blocks;
  std::size_t bytes;
};

Memory Measure() {
  return {ResidentKilobytes(), PlatformLiveMemoryBlocks(), PlatformLiveMemoryBytes()};
}

void Print(const char* when, const Memory& memory) {
  std::printf("%-22s resident %8ld KiB, %zu blocks of %zu bytes\n", when, memory.residentKb,
              memory.blocks, memory.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = ".";
  long ticks = 1000000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--dir") == 0) {
      folder = argv[i + 1];
    } else if (std::strcmp(argv[i], "--ticks") == 0) {
      ticks = std::strtol(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: han_soak [--dir FOLDER] [--ticks N]\n");
      return 2;
    }
  }
  if (ticks < 100 || chdir(folder.c_str()) != 0) {
    std::fprintf(stderr,
                 "han_soak: needs --ticks of 100 or more and a folder with the data files\n");
    return 2;
  }

  PlatformCaptureMessageBoxes(true);  // a message would stop an unattended run
  PlatformUseHeadless(true);
  Application->Initialize();
  Application->CreateForm(HanWin);
  HeadlessShow(HanWin);
  HeadlessKeyPress(HanWin, '\r');
  if (!PlatformCapturedMessageBoxes().empty()) {
    std::fprintf(stderr, "han_soak: the start-up showed a message; are the data files here?\n");
    return 1;
  }

  const Memory start = Measure();
  Print("before the first tick", start);
  const long settleAt = ticks / 100;
  Memory settled{};
  const auto begin = std::chrono::steady_clock::now();
  for (long tick = 1; tick <= ticks; ++tick) {
    HeadlessTick();
    if (tick == settleAt) settled = Measure();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const Memory end = Measure();
  Print("after 1% of the ticks", settled);
  Print("after the last tick", end);
  std::printf("%ld ticks in %.1f s: %.0f ticks per second\n", ticks, seconds, ticks / seconds);

  HeadlessClose(HanWin);
  const bool flat = end.residentKb <= settled.residentKb && end.blocks == settled.blocks &&
                    end.bytes == settled.bytes;
  std::printf("memory %s\n", flat ? "stayed flat" : "GREW");
  return flat ? 0 : 1;
}
