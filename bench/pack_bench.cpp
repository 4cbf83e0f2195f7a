// What a glyph-pack character costs against a composed syllable, both drawn the
// way users draw them: a line of 38 characters, UTF-8 into a 24-bit image
// (PutUtf8StringXY) and Johab on an image control (DrawHanStringXY), once of
// syllables and once of KS X 1001 symbols and Hanja from the installed Plane 0
// pack (45,914 glyphs, so every look-up is the deepest binary search there is).
// The goal: a pack character at most 1.5 times a syllable's time. Run with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true and
// compare the medians.
//
// Needs the data files and the packs in HAN_RUN_DIR (the build makes them).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "bench/open_library.h"
#include "hangul/hangul.h"
#include "image/image.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

namespace {

constexpr int kCharacters = 38;
const char kSyllables[] =
    "가나다라마바사아자차카타파하각낙닥락막박삭악작착칵탁팍학값넋닭삶앉읽흙뷁똠쀍";
const char kPackCharacters[] = "※“”「」①②漢字韓國語文學『』→←↑↓○●◎◇◆□■△▲▽▼◁◀▷▶♤♠♡";

// The library drawing transparent, with the first plane's pack as its fallback.
bool OpenWithPack() {
  static const bool opened = OpenLibrary(1) && LoadHanPack("Plane0.Pack", HAN_PACK_FALLBACK) == 1;
  return opened;
}

// `utf8` in EUC-KR, by the system's iconv.
std::string EucKr(const char* utf8) {
  iconv_t converter = iconv_open("EUC-KR", "UTF-8");
  std::string in(utf8), out(2 * in.size() + 1, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  iconv(converter, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(converter);
  out.resize(out.size() - dstLeft);
  return out;
}

void Utf8Line(benchmark::State& state, const char* text) {
  if (!OpenWithPack()) return state.SkipWithError("no data files or packs");
  DibImage image{};
  CreateImage(&image, 16 * kCharacters, 16, 24);
  for (auto _ : state) {
    PutUtf8StringXY(&image, 0, 0, text);
    benchmark::DoNotOptimize(image.pixels);
  }
  FreeImage(&image);
  state.counters["characters/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kCharacters, benchmark::Counter::kIsRate);
}

void JohabLine(benchmark::State& state, const char* text) {
  if (!OpenWithPack()) return state.SkipWithError("no data files or packs");
  // The line in Johab, converted once from its EUC-KR form, as a program holding
  // Johab text has it.
  const std::string line = KsToJohab(EucKr(text).c_str());
  TImage control(nullptr);
  control.Width = 16 * kCharacters;
  control.Height = 16;
  for (auto _ : state) DrawHanStringXY(&control, 0, 0, line.c_str());
  state.counters["characters/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kCharacters, benchmark::Counter::kIsRate);
}

// ComposeGlyph alone, into a 32x16 one-bit image as the glyph canvases are: the
// characters of the line in turn, so that the drawing's own cost (which grows with
// a glyph's ink, and Hanja have more than syllables) is left out.
void ComposeLine(benchmark::State& state, const char* text) {
  if (!OpenWithPack()) return state.SkipWithError("no data files or packs");
  const std::string line = KsToJohab(EucKr(text).c_str());
  DibImage canvas{};
  CreateImage(&canvas, 32, 16, 1);
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
      const char cell[3] = {line[i], line[i + 1], 0};
      ComposeGlyph(&canvas, cell);
      benchmark::DoNotOptimize(canvas.pixels);
    }
  }
  FreeImage(&canvas);
  state.counters["characters/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kCharacters, benchmark::Counter::kIsRate);
}

void BM_ComposeSyllables(benchmark::State& state) { ComposeLine(state, kSyllables); }
void BM_ComposePackCharacters(benchmark::State& state) { ComposeLine(state, kPackCharacters); }
void BM_Utf8Syllables(benchmark::State& state) { Utf8Line(state, kSyllables); }
void BM_Utf8PackCharacters(benchmark::State& state) { Utf8Line(state, kPackCharacters); }
void BM_JohabSyllables(benchmark::State& state) { JohabLine(state, kSyllables); }
void BM_JohabPackCharacters(benchmark::State& state) { JohabLine(state, kPackCharacters); }

}  // namespace

BENCHMARK(BM_ComposeSyllables);
BENCHMARK(BM_ComposePackCharacters);
BENCHMARK(BM_Utf8Syllables);
BENCHMARK(BM_Utf8PackCharacters);
BENCHMARK(BM_JohabSyllables);
BENCHMARK(BM_JohabPackCharacters);
BENCHMARK_MAIN();
