// The embedded core: glyphs composed a second (goal: 200 million or more), and
// a screen of mixed Korean and English text (26 lines of 76 cells, 608x416)
// drawn into a BGRA8888 buffer against the library's own fastest text path,
// DrawHanString onto a 608x416 image control (whose bitmap is the same 32-bit
// layout). Both draw the same lines, black, transparent and opaque, from the
// same fonts; DrawHanString gets its text already in Johab, the core reads
// UTF-8. The core draws through the library's choice of its build
// (DrawCoreUtf8: the AVX2 build where the processor has AVX2), as a program
// linked with the library gets it; the portable build, as a firmware or the
// web module has it, is shown beside. All run in one process, repeated and
// interleaved at random, and are compared by their medians.
//
// Needs the data files in HAN_RUN_DIR (the build makes them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/interleaved_main.h"
#include "bench/open_library.h"
#include "bench/sample_screen.h"
#include "core/han_core_avx2_internal.h"
#include "core/hanbitmap_core.h"
#include "hangul/hangul.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

namespace {

constexpr int REPETITIONS = 15;

std::int64_t CharactersOf(const std::vector<std::string>& lines) {
  std::int64_t characters = 0;
  for (const std::string& line : lines)
    for (std::size_t i = 0; i < line.size(); i += Utf8Length(line, i)) ++characters;
  return characters;
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

// The font files as a device would hold them; empty when they are missing.
struct Fonts {
  std::string han = ReadAll(HAN_RUN_DIR "/Han.Fnt");
  std::string eng = ReadAll(HAN_RUN_DIR "/Eng.Fnt");
  bool ok() const { return han.size() == 11008 && eng.size() == 1536; }
  HanCoreFont font() const {
    HanCoreFont font{};
    font.han = reinterpret_cast<const std::uint8_t*>(han.data());
    font.eng = reinterpret_cast<const std::uint8_t*>(eng.data());
    return font;
  }
};
const Fonts& TheFonts() {
  static const Fonts fonts;
  return fonts;
}

// Every syllable, compatibility jamo and printable ASCII character in turn.
void BM_CoreGlyph(benchmark::State& state) {
  if (!TheFonts().ok()) {
    state.SkipWithError("the font files of " HAN_RUN_DIR " do not open");
    return;
  }
  const HanCoreFont font = TheFonts().font();
  std::vector<std::uint32_t> codes;
  for (std::uint32_t c = 0xAC00; c <= 0xD7A3; ++c) codes.push_back(c);
  for (std::uint32_t c = 0x3131; c <= 0x3163; ++c) codes.push_back(c);
  for (std::uint32_t c = 32; c < 127; ++c) codes.push_back(c);
  alignas(16) std::uint8_t glyph[32];
  for (auto _ : state) {
    for (std::uint32_t c : codes) {
      benchmark::DoNotOptimize(han_core_glyph(&font, c, glyph));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
}
BENCHMARK(BM_CoreGlyph)->Repetitions(REPETITIONS)->ReportAggregatesOnly(true);

// state.range(0): 1 opaque, 0 transparent, for every screen benchmark.
// `draw` is the core's han_core_draw_utf8_ex or the library's choice of it.
template <int (*draw)(const HanCoreFont*, const HanSurface*, int, int, const char*, std::uint32_t,
                      std::uint32_t, unsigned, HanCoreRect*)>
void ScreenOfCore(benchmark::State& state) {
  if (!TheFonts().ok()) {
    state.SkipWithError("the font files of " HAN_RUN_DIR " do not open");
    return;
  }
  const HanCoreFont font = TheFonts().font();
  const unsigned flags = state.range(0) ? unsigned{HAN_CORE_OPAQUE} : 0u;
  std::vector<std::uint8_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT * 4, 0xFF);
  const HanSurface screen = {pixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH * 4,
                             HAN_BGRA8888};
  const std::vector<std::string> lines = Utf8Lines(SCREEN_LINES, LINE_CELLS);
  for (auto _ : state) {
    for (int k = 0; k < SCREEN_LINES; ++k)
      draw(&font, &screen, 0, 16 * k, lines[static_cast<std::size_t>(k)].c_str(), 0x000000,
           0xFFFFFF, flags, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CharactersOf(lines));
}

// The core through the library's choice (the AVX2 build where the processor
// has it), the row compared with DrawHanString.
void BM_ScreenCore(benchmark::State& state) {
  state.SetLabel(CoreDrawsWide() ? "AVX2 build" : "portable build");
  ScreenOfCore<DrawCoreUtf8>(state);
}
BENCHMARK(BM_ScreenCore)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

// The portable build of the core, as a firmware or the web module has it.
void BM_ScreenCorePortable(benchmark::State& state) { ScreenOfCore<han_core_draw_utf8_ex>(state); }
BENCHMARK(BM_ScreenCorePortable)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

// The other formats a display takes, 608x416 at 1x and 608x832 at 2x, the same
// lines drawn by each build of the core: state.range(0) the HanPixelFormat,
// state.range(1) the flags. The portable build against the AVX2 one
// (BM_FormatCoreAvx2, where the library has it and the processor runs it).
template <int (*draw)(const HanCoreFont*, const HanSurface*, int, int, const char*, std::uint32_t,
                      std::uint32_t, unsigned, HanCoreRect*)>
void FormatOfCore(benchmark::State& state) {
  if (!TheFonts().ok()) {
    state.SkipWithError("the font files of " HAN_RUN_DIR " do not open");
    return;
  }
  const HanCoreFont font = TheFonts().font();
  const auto format = static_cast<HanPixelFormat>(state.range(0));
  const auto flags = static_cast<unsigned>(state.range(1));
  const int scale = flags & HAN_CORE_SCALE_2X ? 2 : 1, bpp = format == HAN_GS8 ? 1 : 2;
  std::vector<std::uint8_t> pixels(
      static_cast<std::size_t>(SCREEN_WIDTH * SCREEN_HEIGHT * scale * bpp), 0xFF);
  const HanSurface screen = {pixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT * scale, SCREEN_WIDTH * bpp,
                             format};
  const std::vector<std::string> lines = Utf8Lines(SCREEN_LINES, LINE_CELLS / scale);
  for (auto _ : state) {
    for (int k = 0; k < SCREEN_LINES; ++k)
      draw(&font, &screen, 0, 16 * scale * k, lines[static_cast<std::size_t>(k)].c_str(), 0x000000,
           0xFFFFFF, flags, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CharactersOf(lines));
}
// The formats and flags FormatOfCore is run with, each pair a row.
void FormatArgs(benchmark::internal::Benchmark* b) {
  for (int format : {HAN_GS8, HAN_RGB565_BE})
    for (int flags : {0, int{HAN_CORE_OPAQUE}, int{HAN_CORE_OPAQUE | HAN_CORE_SCALE_2X}})
      b->Args({format, flags});
  b->Unit(benchmark::kMicrosecond);
}
void BM_FormatCorePortable(benchmark::State& state) { FormatOfCore<han_core_draw_utf8_ex>(state); }
BENCHMARK(BM_FormatCorePortable)->Apply(FormatArgs);
#if defined(HAN_HAVE_CORE_AVX2)
void BM_FormatCoreAvx2(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  FormatOfCore<han_core_avx2_draw_utf8_ex>(state);
}
BENCHMARK(BM_FormatCoreAvx2)->Apply(FormatArgs);
#endif

// The floor under both: every byte of the 608x416 BGRA8888 screen written once.
void BM_ScreenMemset(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT * 4, 0xFF);
  for (auto _ : state) {
    std::memset(pixels.data(), static_cast<int>(state.iterations() & 0xFF), pixels.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenMemset)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

void BM_ScreenDrawHanString(benchmark::State& state) {
  if (!OpenLibrary(1)) {
    state.SkipWithError("the data files of " HAN_RUN_DIR " do not open");
    return;
  }
  SetHanDrawMode(state.range(0) ? 0 : 1);
  TImage control(nullptr);
  control.Width = SCREEN_WIDTH;
  control.Height = SCREEN_HEIGHT;
  const std::vector<std::string> utf8 = Utf8Lines(SCREEN_LINES, LINE_CELLS);
  const std::vector<std::string> lines = JohabScreenLines();
  for (auto _ : state) {
    DrawClassicScreen(&control, lines);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CharactersOf(utf8));
}
BENCHMARK(BM_ScreenDrawHanString)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

// The console report, keeping the medians of the screen benchmarks so that the
// core and DrawHanString can be compared at the end.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      medians_[run.run_name.function_name + "/" + run.run_name.args] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_name.function_name == "BM_CoreGlyph" && run.counters.count("items_per_second"))
        glyphsPerSecond_ = run.counters.at("items_per_second");
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintComparison() const {
    if (glyphsPerSecond_ > 0)
      std::printf("\nhan_core_glyph, median of %d: %.0f M glyphs/s (goal: 200 M or more)\n",
                  REPETITIONS, glyphsPerSecond_ / 1e6);
    for (const char* mode : {"0", "1"}) {
      const auto ours = medians_.find(std::string("BM_ScreenCore/") + mode);
      const auto portable = medians_.find(std::string("BM_ScreenCorePortable/") + mode);
      const auto theirs = medians_.find(std::string("BM_ScreenDrawHanString/") + mode);
      if (ours == medians_.end() || theirs == medians_.end()) continue;
      std::printf(
          "\n%s screen, medians of %d: core (%s build, the library's choice) %.1f us, "
          "DrawHanString %.1f us, core %.2fx as fast (goal: 1x or more)\n",
          mode[0] == '1' ? "opaque" : "transparent", REPETITIONS,
          CoreDrawsWide() ? "AVX2" : "portable", ours->second * 1e6, theirs->second * 1e6,
          theirs->second / ours->second);
      if (portable != medians_.end())
        std::printf("  the portable build: %.1f us, %.2fx as fast as DrawHanString\n",
                    portable->second * 1e6, theirs->second / portable->second);
    }
  }

 private:
  std::map<std::string, double> medians_;
  double glyphsPerSecond_ = 0;
};

}  // namespace

int main(int argc, char** argv) { return RunInterleaved<MedianReporter>(argc, argv); }
