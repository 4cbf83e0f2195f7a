// The image record's life cycle: CreateImage followed by FreeImage, three memory
// blocks and a palette object made and released each time. A small glyph-sized
// image shows the cost of the platform's bookkeeping (the pixels are few), the
// demo's picture sizes the whole cost.
#include <benchmark/benchmark.h>

#include "image/image.h"

namespace {

void BM_CreateFreeImage(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int bpp = static_cast<int>(state.range(2));
  DibImage image{};
  for (auto _ : state) {
    if (CreateImage(&image, width, height, bpp) != 1) {
      state.SkipWithError("the image cannot be made");
      break;
    }
    benchmark::DoNotOptimize(image.pixels);
    FreeImage(&image);
  }
  state.SetItemsProcessed(state.iterations());  // images
}
BENCHMARK(BM_CreateFreeImage)
    ->ArgNames({"width", "height", "bpp"})
    ->Args({32, 16, 1})
    ->Args({640, 480, 8})
    ->Args({640, 480, 24});

}  // namespace

BENCHMARK_MAIN();
