// The demonstration window's costs, with the real data files of the run folder:
//   - one tick of the scrolling display on the 608x416 control, beside a memmove
//     of the control's bitmap (the least a scroll of it can cost); the tick's
//     counter vs_memmove is the ratio of the two;
//   - the same tick with the window's repaint that follows it (headless backend);
//   - FormShow: fonts, code table, picture, scaling, banner, text file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Sample.h"
#include "hangul/hangul.h"
#include "image/image.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_forms.h"
#include "platform/testing_internal.h"
#include "text/text.h"

namespace {

constexpr std::size_t kBitmapBytes = 608 * 416 * 4;

// The window made and shown in the run folder, its display running.
void StartWindow() {
  PlatformCaptureMessageBoxes(true);
  PlatformUseHeadless(true);
  if (chdir(HAN_RUN_DIR) != 0) std::perror(HAN_RUN_DIR);
  Application->Initialize();
  Application->CreateForm(HanWin);
  HeadlessShow(HanWin);
  HeadlessKeyPress(HanWin, '\r');
}

void StopWindow() {
  HeadlessClose(HanWin);
  delete HanWin;
  HanWin = nullptr;
  if (TextFile != nullptr) std::fclose(TextFile);
  TextFile = nullptr;
}

// Nanoseconds of one memmove of the bitmap's bytes by 16 rows, averaged.
double MemmoveNanoseconds() {
  std::vector<std::uint8_t> bitmap(kBitmapBytes, 7);
  const std::size_t row = 608 * 4;
  const int repeats = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    std::memmove(bitmap.data(), bitmap.data() + 16 * row, kBitmapBytes - 16 * row);
    benchmark::ClobberMemory();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::nano>(elapsed).count() / repeats;
}

void BM_MemmoveBitmap(benchmark::State& state) {
  std::vector<std::uint8_t> bitmap(kBitmapBytes, 7);
  const std::size_t row = 608 * 4;
  for (auto _ : state) {
    std::memmove(bitmap.data(), bitmap.data() + 16 * row, kBitmapBytes - 16 * row);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kBitmapBytes));
}
BENCHMARK(BM_MemmoveBitmap);

// ScrollTimeTimer alone, as the timer calls it.
void BM_ScrollTimeTimer(benchmark::State& state) {
  StartWindow();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) HanWin->ScrollTimeTimer(HanWin);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const double tick = std::chrono::duration<double, std::nano>(elapsed).count() /
                      static_cast<double>(state.iterations());
  state.counters["vs_memmove"] = tick / MemmoveNanoseconds();
  StopWindow();
}
BENCHMARK(BM_ScrollTimeTimer);

// The tick's two parts beyond the scroll, on the running window: the band of the
// picture put into the freed row (PutImageRect of 16 rows), and a line of the
// text file drawn there. They show where a tick's time beyond the memmove goes.
void BM_TickBand(benchmark::State& state) {
  StartWindow();
  const int height = HanWin->HanImage->Height;
  for (auto _ : state) {
    PutImageRect(HanWin->HanImage, 0, height - 16, &BackBuffer, 0, 0, BackBuffer.width, 16);
    benchmark::ClobberMemory();
  }
  StopWindow();
}
BENCHMARK(BM_TickBand);

void BM_TickLine(benchmark::State& state) {
  StartWindow();
  const int height = HanWin->HanImage->Height;
  // A line of the demo's own kind: Korean with some English, 74 cells.
  const std::string line = Utf8ToJohab(
      "한글 비트맵 글꼴로 한 줄을 그립니다. Each tick draws one line of the text file.");
  for (auto _ : state) {
    DrawHanString(HanWin->HanImage, 1, height / 16 - 1, line.c_str());
    benchmark::ClobberMemory();
  }
  StopWindow();
}
BENCHMARK(BM_TickLine);

// A tick as the message loop delivers it: the handler, then the window's repaint.
void BM_TickWithRepaint(benchmark::State& state) {
  StartWindow();
  for (auto _ : state) HeadlessTick();
  StopWindow();
}
BENCHMARK(BM_TickWithRepaint);

// FormShow from the real files, each time on a window that has not been shown.
void BM_FormShow(benchmark::State& state) {
  PlatformCaptureMessageBoxes(true);
  PlatformUseHeadless(true);
  if (chdir(HAN_RUN_DIR) != 0) std::perror(HAN_RUN_DIR);
  Application->Initialize();
  Application->CreateForm(HanWin);
  HanWin->HanImage->Width = 608;
  HanWin->HanImage->Height = 416;
  for (auto _ : state) {
    HanWin->FormShow(HanWin);
    state.PauseTiming();
    TCloseAction action = caHide;
    HanWin->FormClose(HanWin, action);
    std::fclose(TextFile);
    TextFile = nullptr;
    HanWin->HanImage->Picture = nullptr;  // the next show makes its bitmap afresh
    state.ResumeTiming();
  }
  delete HanWin;
  HanWin = nullptr;
  PlatformClearCapturedMessageBoxes();
}
BENCHMARK(BM_FormShow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
