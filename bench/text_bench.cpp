// A full screen of mixed Korean and English text (26 lines of 76 cells on a
// 608x416 image control) drawn with DrawHanString, against what a user would
// reach for instead: a Korean TrueType font rendered line by line with SDL2_ttf
// and blitted onto a 608x416 surface. Also strings of 10, 100 and 1,000
// characters, whose cost per character should not grow with their length.
//
// Needs the data files in HAN_RUN_DIR (the build makes them); the comparison
// needs SDL2_ttf and a font of the fonts-nanum package.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

#ifdef HAN_HAVE_SDL2_TTF
#include <SDL.h>
#include <SDL_ttf.h>
#endif

namespace {

constexpr int SCREEN_WIDTH = 608;
constexpr int SCREEN_HEIGHT = 416;
constexpr int SCREEN_LINES = 26;
constexpr int LINE_CELLS = 76;

// A paragraph of the kind the library is for: Korean prose with English words,
// digits and punctuation. Cut into lines of at most 76 cells (a syllable takes
// two), it fills the screen.
const char* const SAMPLE =
    "한글 비트맵 글꼴 라이브러리는 조합형 코드로 글자를 그립니다. The library composes every "
    "syllable at draw time from its Johab code, 초성 중성 종성을 골라 겹쳐 찍습니다. "
    "Version 1.0 (2024) 옛 프로그램을 새 시스템으로 옮기는 분들, 임베디드 개발자와 도구를 "
    "만드는 사람들을 위해 만들었습니다. Press Enter to scroll the text! "
    "가나다라마바사아자차카타파하 "
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ";

// One UTF-8 character at `at`: its byte length.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// `lines` lines of at most `cells` cells each, cut from the sample repeated.
std::vector<std::string> Utf8Lines(int lines, int cells) {
  const std::string sample = SAMPLE;
  std::vector<std::string> result;
  std::size_t at = 0;
  for (int k = 0; k < lines; ++k) {
    std::string line;
    int used = 0;
    for (;;) {
      if (at >= sample.size()) at = 0;
      const std::size_t length = Utf8Length(sample, at);
      const int width = length == 1 ? 1 : 2;
      if (used + width > cells) break;
      line.append(sample, at, length);
      used += width;
      at += length;
    }
    result.push_back(line);
  }
  return result;
}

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

// The library opened once on the real data files, drawing black, transparent.
bool OpenLibrary() {
  static const bool opened = [] {
    if (chdir(HAN_RUN_DIR) != 0) return false;
    if (OpenHan("Han.Fnt", "Eng.Fnt", "", 0) != 1) return false;
    SetHanColor(0);
    SetHanBkColor(255);
    SetHanDrawMode(1);
    SetHanConvert(0);
    return true;
  }();
  return opened;
}

void BM_ScreenDrawHanString(benchmark::State& state) {
  if (!OpenLibrary()) {
    state.SkipWithError("the data files of " HAN_RUN_DIR " do not open");
    return;
  }
  TImage control(nullptr);
  control.Width = SCREEN_WIDTH;
  control.Height = SCREEN_HEIGHT;
  std::vector<std::string> lines;
  std::size_t characters = 0;
  for (const std::string& line : Utf8Lines(SCREEN_LINES, LINE_CELLS)) {
    lines.push_back(Utf8ToJohab(line.c_str()));
    for (std::size_t i = 0; i < lines.back().size(); ++i) {
      characters += 1;
      if (static_cast<unsigned char>(lines.back()[i]) >= 0x80) ++i;
    }
  }
  for (auto _ : state) {
    for (int k = 0; k < SCREEN_LINES; ++k) {
      DrawHanString(&control, 0, k, lines[static_cast<std::size_t>(k)].c_str());
    }
    benchmark::ClobberMemory();
  }
  state.counters["screens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters));
}
BENCHMARK(BM_ScreenDrawHanString)->Unit(benchmark::kMicrosecond);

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

void BM_ScreenSdlTtf(benchmark::State& state) {
  TTF_Font* font = OpenTrueType();
  if (font == nullptr) {
    state.SkipWithError("no Korean TrueType font (fonts-nanum)");
    return;
  }
  SDL_Surface* screen =
      SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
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
BENCHMARK(BM_ScreenSdlTtf)->Unit(benchmark::kMicrosecond);
#endif

// One string of state.range(0) characters on a control wide enough for all of it.
void BM_StringLength(benchmark::State& state) {
  if (!OpenLibrary()) {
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
BENCHMARK(BM_StringLength)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The console report, remembering the time of one iteration of each screen
// benchmark so that the two can be compared at the end.
class ScreenReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const std::string name = run.benchmark_name();
      if (name.rfind("BM_ScreenDrawHanString", 0) == 0) ours_ = seconds;
      if (name.rfind("BM_ScreenSdlTtf", 0) == 0) theirs_ = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintComparison() const {
    if (ours_ <= 0) return;
    std::printf("\nDrawHanString: %.0f screens/s\n", 1.0 / ours_);
    if (theirs_ <= 0) return;
    std::printf("SDL2_ttf:      %.0f screens/s\n", 1.0 / theirs_);
    std::printf("ratio:         %.1fx (goal: 10x or more)\n", theirs_ / ours_);
  }

 private:
  double ours_ = 0;
  double theirs_ = 0;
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
