// The namespaced C++ API against the classic path it stands beside: the
// benchmarks' 26x76 text screen (608x416), black on white, through
//   - hanbitmap::render: a new RGBA picture sized to the text, every pixel
//     written (the background, then the ink), from UTF-8;
//   - hanbitmap::draw: the same into an Image the program keeps;
//   - the classic path at its fastest: DrawHanString, opaque, onto a 608x416
//     image control, its text already in Johab.
// Run in one process, repeated and interleaved at random, compared by medians.
// Goal: render at most 1.2x the classic path's time.
//
// Needs the data files in HAN_RUN_DIR (the build makes them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "api/hanbitmap/hanbitmap.hpp"
#include "bench/interleaved_main.h"
#include "bench/open_library.h"
#include "bench/sample_screen.h"
#include "hangul/hangul.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

namespace {

constexpr int REPETITIONS = 15;

// The screen as one text, its lines joined by line feeds.
const std::string& ScreenText() {
  static const std::string text = [] {
    std::string joined;
    for (const std::string& line : Utf8Lines(SCREEN_LINES, LINE_CELLS)) {
      if (!joined.empty()) joined += '\n';
      joined += line;
    }
    return joined;
  }();
  return text;
}

const hanbitmap::Font* TheFont() {
  static const hanbitmap::Font* font = []() -> const hanbitmap::Font* {
    try {
      return new hanbitmap::Font(hanbitmap::Font::open(HAN_RUN_DIR));
    } catch (const hanbitmap::Error&) {
      return nullptr;
    }
  }();
  return font;
}

void BM_ScreenRender(benchmark::State& state) {
  if (TheFont() == nullptr) {
    state.SkipWithError("the font files of " HAN_RUN_DIR " do not open");
    return;
  }
  for (auto _ : state) {
    hanbitmap::Image image = hanbitmap::render(*TheFont(), ScreenText());
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenRender)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

void BM_ScreenDrawImage(benchmark::State& state) {
  if (TheFont() == nullptr) {
    state.SkipWithError("the font files of " HAN_RUN_DIR " do not open");
    return;
  }
  hanbitmap::Image image(SCREEN_WIDTH, SCREEN_HEIGHT);
  for (auto _ : state) {
    hanbitmap::draw(image, 0, 0, *TheFont(), ScreenText());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenDrawImage)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

void BM_ScreenClassic(benchmark::State& state) {
  if (!OpenLibrary(0)) {
    state.SkipWithError("the data files of " HAN_RUN_DIR " do not open");
    return;
  }
  TImage control(nullptr);
  control.Width = SCREEN_WIDTH;
  control.Height = SCREEN_HEIGHT;
  const std::vector<std::string> lines = JohabScreenLines();
  for (auto _ : state) {
    DrawClassicScreen(&control, lines);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenClassic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

// The console report, keeping the medians for the comparison at the end.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintComparison() const {
    const auto classic = medians_.find("BM_ScreenClassic");
    if (classic == medians_.end()) return;
    for (const char* name : {"BM_ScreenRender", "BM_ScreenDrawImage"}) {
      const auto ours = medians_.find(name);
      if (ours == medians_.end()) continue;
      std::printf(
          "\n%s, medians of %d: %.1f us against the classic path's %.1f us: %.2fx its time%s\n",
          name, REPETITIONS, ours->second * 1e6, classic->second * 1e6,
          ours->second / classic->second, name[9] == 'R' ? " (goal: 1.2x or less)" : "");
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) { return RunInterleaved<MedianReporter>(argc, argv); }
