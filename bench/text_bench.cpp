// A full screen of mixed Korean and English text (26 lines of 76 cells on a
// 608x416 image control) drawn with DrawHanString, transparent and opaque,
// against what a user who cares about speed would do instead: a Korean TrueType
// font whose glyphs SDL2_ttf renders once each (TTF_RenderGlyph_Solid for
// transparent text, TTF_RenderGlyph_Shaded for opaque), kept in a table by code
// point, then one SDL_BlitSurface per character onto a 608x416 surface. Beside
// them: SDL2_ttf rendering each line with TTF_RenderUTF8_Solid (its convenience
// path, whose cost swings with collisions in its own glyph cache), and the
// limit, a memset of the screen's pixels. Also strings of 10 to 10,000
// characters, whose cost per character should not grow with their length.
//
// Needs the data files in HAN_RUN_DIR (the build makes them); the comparison
// needs SDL2_ttf and a font of the fonts-nanum package.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/open_library.h"
#include "bench/sample_screen.h"
#include "hangul/hangul.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

#ifdef HAN_HAVE_SDL2_TTF
#include <SDL.h>
#include <SDL_ttf.h>
#endif

namespace {

// A string of `characters` characters, mixed as in the sample, in UTF-8.
std::string Utf8Characters(int characters) {
  const std::string sample = SAMPLE;
  std::string text;
  std::size_t at = 0;
  for (int n = 0; n < characters; ++n) {
    if (at >= sample.size()) at = 0;
    const std::size_t length = Utf8Length(sample, at);
    text.append(sample, at, length);
    at += length;
  }
  return text;
}

// The screen's lines in Johab, and how many characters they hold.
std::vector<std::string> JohabLines(std::size_t* characters) {
  std::vector<std::string> lines = JohabScreenLines();
  *characters = 0;
  for (const std::string& line : lines)
    for (std::size_t i = 0; i < line.size(); ++i) {
      *characters += 1;
      if (static_cast<unsigned char>(line[i]) >= 0x80) ++i;
    }
  return lines;
}

void CountScreens(benchmark::State& state, std::size_t characters) {
  state.counters["screens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters));
}

void ScreenDrawHanString(benchmark::State& state, int transparent) {
  if (!OpenLibrary(1)) {
    state.SkipWithError("the data files of " HAN_RUN_DIR " do not open");
    return;
  }
  SetHanDrawMode(transparent);
  TImage control(nullptr);
  control.Width = SCREEN_WIDTH;
  control.Height = SCREEN_HEIGHT;
  std::size_t characters = 0;
  const std::vector<std::string> lines = JohabLines(&characters);
  for (auto _ : state) {
    DrawClassicScreen(&control, lines);
    benchmark::ClobberMemory();
  }
  CountScreens(state, characters);
  SetHanDrawMode(1);
}
void BM_ScreenDrawHanString(benchmark::State& state) { ScreenDrawHanString(state, 1); }
void BM_ScreenDrawHanStringOpaque(benchmark::State& state) { ScreenDrawHanString(state, 0); }
BENCHMARK(BM_ScreenDrawHanString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenDrawHanStringOpaque)->Unit(benchmark::kMicrosecond);

// The limit: every pixel of the screen written once.
void BM_ScreenMemset(benchmark::State& state) {
  std::vector<std::uint32_t> screen(SCREEN_WIDTH * SCREEN_HEIGHT);
  for (auto _ : state) {
    std::memset(screen.data(), 0x5A, screen.size() * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenMemset)->Unit(benchmark::kMicrosecond);

#ifdef HAN_HAVE_SDL2_TTF
TTF_Font* OpenTrueType() {
  static TTF_Font* font = [] {
    if (TTF_Init() != 0) return static_cast<TTF_Font*>(nullptr);
    for (const char* path : {"/usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf",
                             "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"}) {
      if (TTF_Font* opened = TTF_OpenFont(path, 16)) return opened;
    }
    return static_cast<TTF_Font*>(nullptr);
  }();
  return font;
}

// The Korean TrueType font and a fresh 608x416 screen surface (the caller frees
// it); a null font, and the benchmark skipped, when fonts-nanum is missing.
TTF_Font* FontAndScreen(benchmark::State& state, SDL_Surface** screen) {
  TTF_Font* font = OpenTrueType();
  if (font == nullptr) {
    state.SkipWithError("no Korean TrueType font (fonts-nanum)");
    return nullptr;
  }
  *screen =
      SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
  return font;
}

// The code points of a UTF-8 line (the sample has no four-byte characters).
std::vector<std::uint16_t> CodePoints(const std::string& line) {
  std::vector<std::uint16_t> points;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = Utf8Length(line, i);
    unsigned point =
        static_cast<unsigned char>(line[i]) & (length == 1 ? 0x7Fu : 0x3Fu >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) point = point << 6 | (line[i + k] & 0x3F);
    points.push_back(static_cast<std::uint16_t>(point));
    i += length;
  }
  return points;
}

// SDL2_ttf used at its fastest: every glyph of the screen rendered once, outside
// the timing, and kept by code point; a character costs one SDL_BlitSurface.
// Characters advance by our text cells (8 pixels, 16 for a syllable), so both
// sides fill the same screen.
void ScreenSdlTtfGlyphs(benchmark::State& state, bool shaded) {
  SDL_Surface* screen = nullptr;
  TTF_Font* font = FontAndScreen(state, &screen);
  if (font == nullptr) return;
  const SDL_Color black = {0, 0, 0, 255};
  const SDL_Color white = {255, 255, 255, 255};
  std::vector<SDL_Surface*> glyphs(65536, nullptr);
  std::vector<std::vector<std::uint16_t>> lines;
  std::size_t characters = 0;
  for (const std::string& line : Utf8Lines(SCREEN_LINES, LINE_CELLS)) {
    lines.push_back(CodePoints(line));
    characters += lines.back().size();
    for (std::uint16_t point : lines.back()) {
      if (glyphs[point] != nullptr) continue;
      glyphs[point] = shaded ? TTF_RenderGlyph_Shaded(font, point, black, white)
                             : TTF_RenderGlyph_Solid(font, point, black);
    }
  }
  for (auto _ : state) {
    for (int k = 0; k < SCREEN_LINES; ++k) {
      int x = 0;
      for (std::uint16_t point : lines[static_cast<std::size_t>(k)]) {
        SDL_Surface* glyph = glyphs[point];
        if (glyph != nullptr) {
          SDL_Rect where = {x, 16 * k, glyph->w, glyph->h};
          SDL_BlitSurface(glyph, nullptr, screen, &where);
        }
        x += point < 0x80 ? 8 : 16;
      }
    }
    benchmark::ClobberMemory();
  }
  CountScreens(state, characters);
  for (SDL_Surface* glyph : glyphs) SDL_FreeSurface(glyph);
  SDL_FreeSurface(screen);
}
void BM_ScreenSdlTtfGlyphCache(benchmark::State& state) { ScreenSdlTtfGlyphs(state, false); }
void BM_ScreenSdlTtfGlyphCacheOpaque(benchmark::State& state) { ScreenSdlTtfGlyphs(state, true); }
BENCHMARK(BM_ScreenSdlTtfGlyphCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenSdlTtfGlyphCacheOpaque)->Unit(benchmark::kMicrosecond);

// SDL2_ttf's convenience path, one TTF_RenderUTF8_Solid per line: not a fair
// peer (its cost depends on which glyphs share a slot of SDL2_ttf's own cache),
// kept for what it is.
void BM_ScreenSdlTtfPerLine(benchmark::State& state) {
  SDL_Surface* screen = nullptr;
  TTF_Font* font = FontAndScreen(state, &screen);
  if (font == nullptr) return;
  const std::vector<std::string> lines = Utf8Lines(SCREEN_LINES, LINE_CELLS);
  const SDL_Color black = {0, 0, 0, 255};
  for (auto _ : state) {
    for (int k = 0; k < SCREEN_LINES; ++k) {
      SDL_Surface* line =
          TTF_RenderUTF8_Solid(font, lines[static_cast<std::size_t>(k)].c_str(), black);
      if (line == nullptr) continue;
      SDL_Rect where = {0, 16 * k, line->w, line->h};
      SDL_BlitSurface(line, nullptr, screen, &where);
      SDL_FreeSurface(line);
    }
    benchmark::ClobberMemory();
  }
  state.counters["screens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_ScreenSdlTtfPerLine)->Unit(benchmark::kMicrosecond);
#endif

// One string of state.range(0) characters on a control wide enough for all of it.
void BM_StringLength(benchmark::State& state) {
  if (!OpenLibrary(1)) {
    state.SkipWithError("the data files of " HAN_RUN_DIR " do not open");
    return;
  }
  const int characters = static_cast<int>(state.range(0));
  const std::string text = Utf8ToJohab(Utf8Characters(characters).c_str());
  TImage control(nullptr);
  control.Width = 16 * characters + 32;
  control.Height = 16;
  for (auto _ : state) {
    DrawHanStringXY(&control, 0, 0, text.c_str());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * characters);
}
BENCHMARK(BM_StringLength)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The console report, remembering the median time of each screen benchmark so
// that ours can be compared with SDL2_ttf's glyph-cache path at the end.
class ScreenReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if ((!median && !single) || run.iterations == 0) continue;
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      times_[run.run_name.function_name] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintComparison() const {
    Compare("transparent", "BM_ScreenDrawHanString", "BM_ScreenSdlTtfGlyphCache");
    Compare("opaque", "BM_ScreenDrawHanStringOpaque", "BM_ScreenSdlTtfGlyphCacheOpaque");
  }

 private:
  void Compare(const char* label, const std::string& ours, const std::string& theirs) const {
    const auto a = times_.find(ours), b = times_.find(theirs);
    if (a == times_.end() || b == times_.end()) return;
    std::printf(
        "%s: DrawHanString %.0f screens/s, SDL2_ttf glyph cache %.0f screens/s, %.2fx "
        "(goal: 3.5x or more)\n",
        label, 1.0 / a->second, 1.0 / b->second, b->second / a->second);
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScreenReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparison();
  benchmark::Shutdown();
  return 0;
}
