// ComposeGlyph on a realistic mix of characters (Korean prose with syllables with
// and without finals, spaces, digits and Latin letters), into the 32x16 one-bit
// canvas that text drawing uses, and into the 16x16 8-bit and 24-bit images that
// drawing into a picture uses; and OpenHan with the real font files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hangul/hangul_internal.h"
#include "platform/testing_internal.h"

namespace {

const char kText[] =
    "한글 글꼴은 초성, 중성, 종성을 조합해서 그립니다. 모든 음절은 그릴 때 만들어지고, "
    "English text such as \"Hello, World 2024\" uses the 8x16 font. 다람쥐 헌 쳇바퀴에 "
    "타고파. 키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 필요치 않다.";

// The text's characters as three-byte cells (lead, trail, 0), in Johab.
std::vector<std::string> Cells() {
  const std::string johab = Utf8ToJohab(kText);
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < johab.size();) {
    const bool pair = static_cast<std::uint8_t>(johab[i]) >= 0x80 && i + 1 < johab.size();
    cells.push_back(johab.substr(i, pair ? 2 : 1) + std::string(pair ? 1 : 2, '\0'));
    i += pair ? 2 : 1;
  }
  return cells;
}

bool HaveRealFonts() {
  const std::string dir = HAN_RUN_DIR;
  for (const char* name : {"/Han.Fnt", "/Eng.Fnt", "/Code.Dat"})
    if (access((dir + name).c_str(), R_OK) != 0) return false;
  return true;
}

// The real fonts in slot 0 when they are there; the speed does not depend on the
// glyphs, so a blank bank serves otherwise.
void LoadFonts() {
  const std::string dir = HAN_RUN_DIR;
  LoadHanFont((dir + "/Han.Fnt").c_str(), 0);
  LoadEngFont((dir + "/Eng.Fnt").c_str(), 0);
}

void ComposeMix(benchmark::State& state, int width, int height, int bpp) {
  LoadFonts();
  SelectHanFont(0);
  const std::vector<std::string> cells = Cells();
  DibImage target{};
  CreateImage(&target, width, height, bpp);
  std::size_t next = 0;
  for (auto _ : state) {
    ComposeGlyph(&target, cells[next].data());
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
    if (++next == cells.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());  // items: characters
  state.SetLabel(std::to_string(cells.size()) + " characters, real fonts " +
                 (HaveRealFonts() ? "yes" : "no"));
  FreeImage(&target);
}

void BM_ComposeGlyphCanvas(benchmark::State& state) { ComposeMix(state, 32, 16, 1); }
void BM_ComposeGlyph8Bit(benchmark::State& state) { ComposeMix(state, 16, 16, 8); }
void BM_ComposeGlyph24Bit(benchmark::State& state) { ComposeMix(state, 16, 16, 24); }

// The whole start-up in the data folder: both font files into a slot (after the
// first call, which also reads "Code.Dat" and makes the canvases).
void BM_OpenHan(benchmark::State& state) {
  if (!HaveRealFonts()) {
    state.SkipWithError("no Han.Fnt, Eng.Fnt and Code.Dat in " HAN_RUN_DIR
                        " (build the data files first)");
    return;
  }
  PlatformCaptureMessageBoxes(true);
  if (chdir(HAN_RUN_DIR) != 0) {
    state.SkipWithError("cannot enter " HAN_RUN_DIR);
    return;
  }
  int result = 1;
  for (auto _ : state) result &= OpenHan("Han.Fnt", "Eng.Fnt", "", 1);
  if (result != 1) state.SkipWithError("OpenHan failed");
  state.SetItemsProcessed(state.iterations());  // items: OpenHan calls
  CloseHan();
}

}  // namespace

BENCHMARK(BM_ComposeGlyphCanvas);
BENCHMARK(BM_ComposeGlyph8Bit);
BENCHMARK(BM_ComposeGlyph24Bit);
BENCHMARK(BM_OpenHan)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
