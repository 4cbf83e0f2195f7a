// Drawing on an image control: glyph canvases put with SRCAND (the transparent
// text of the demo), and the demo's scroll, a block transfer of the control's
// bitmap onto itself 16 rows up, beside a plain memmove of the same bytes. The
// run ends with the ratio of the scroll to the memmove (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hangul/hangul_internal.h"
#include "image/image.h"
#include "platform/vcl_controls.h"

namespace {

constexpr int SCROLL_WIDTH = 608;
constexpr int SCROLL_HEIGHT = 416;
constexpr int TEXT_ROW = 16;

// 32 x 16 one-bit glyph canvases put on a 640 x 480 control with SRCAND, moving
// one text cell right each time, so that every cell of the control is drawn.
void BM_PutGlyphSrcAnd(benchmark::State& state) {
  DibImage glyph{};
  if (CreateImage(&glyph, 32, 16, 1) != 1) {
    state.SkipWithError("the glyph canvas cannot be made");
    return;
  }
  glyph.bitmapInfo->bmiColors[0] = RGBQUAD{255, 255, 255, 0};
  glyph.bitmapInfo->bmiColors[1] = RGBQUAD{0, 0, 171, 0};
  for (int i = 0; i < glyph.size; ++i) glyph.pixels[i] = static_cast<std::uint8_t>(0x5A ^ i);
  TImage control(nullptr);
  control.Width = 640;
  control.Height = 480;
  const std::uint32_t savedRop = GlyphRop;
  GlyphRop = SRCAND;
  int x = 0, y = 0;
  for (auto _ : state) {
    PutImage(&control, x, y, &glyph);
    x += 16;
    if (x >= 640) {
      x = 0;
      y = y + 16 >= 480 ? 0 : y + 16;
    }
  }
  GlyphRop = savedRop;
  benchmark::DoNotOptimize(control.Picture->Bitmap->ScanLine(0)[0]);
  state.SetItemsProcessed(state.iterations());  // glyphs
  FreeImage(&glyph);
}
BENCHMARK(BM_PutGlyphSrcAnd);

// The scroll of one timer tick: StretchBlt of the control's canvas onto itself.
void BM_Scroll(benchmark::State& state) {
  TImage control(nullptr);
  control.Width = SCROLL_WIDTH;
  control.Height = SCROLL_HEIGHT;
  HDC dc = control.Canvas->Handle;
  const int rows = SCROLL_HEIGHT - TEXT_ROW;
  for (auto _ : state) {
    StretchBlt(dc, 0, 0, SCROLL_WIDTH, rows, dc, 0, TEXT_ROW, SCROLL_WIDTH, rows, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * rows * SCROLL_WIDTH * 4);
}
BENCHMARK(BM_Scroll);

// The floor: the same bytes moved by one memmove in a buffer of the same size.
void BM_ScrollMemmove(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(SCROLL_WIDTH * SCROLL_HEIGHT, 0xFFFFFF);
  const std::size_t bytes = static_cast<std::size_t>(SCROLL_HEIGHT - TEXT_ROW) * SCROLL_WIDTH * 4;
  for (auto _ : state) {
    std::memmove(pixels.data(), pixels.data() + TEXT_ROW * SCROLL_WIDTH, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ScrollMemmove);

// The console report, followed by the scroll's time over the memmove's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the median stands for the benchmark; without, its one run.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median)
        seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto scroll = seconds_.find("BM_Scroll");
    const auto floor = seconds_.find("BM_ScrollMemmove");
    if (scroll == seconds_.end() || floor == seconds_.end() || floor->second <= 0) return;
    std::printf("scroll / memmove of the same bytes: %.2fx (goal: at most 1.5x)\n",
                scroll->second / floor->second);
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
