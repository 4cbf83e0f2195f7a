// LoadPcx against SDL2_image's PCX loader on the same files, read from the same
// paths: a 4000 x 3000 picture in 8 bits and in 24 bits, and 8-bit pictures of
// 1, 4 and 16 megapixels to show that the cost per pixel stays flat. The pictures
// are our landscape with grain, so that runs and literals mix as in real files;
// they are written by our encoder into a temporary folder at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/image.h"
#include "tools/pcx/landscape.h"
#include "tools/pcx/pcx_encoder.h"

#ifdef HAN_HAVE_SDL2_IMAGE
#include <SDL_image.h>
#endif

namespace {

struct Picture {
  std::string name;
  std::string path;
  long pixels;
  std::size_t fileBytes;
};

void Count(benchmark::State& state, const Picture& picture) {
  const double iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(picture.fileBytes) * state.iterations());
  state.counters["Mpixel/s"] =
      benchmark::Counter(picture.pixels * iterations / 1e6, benchmark::Counter::kIsRate);
  state.counters["ns/pixel"] = benchmark::Counter(
      picture.pixels * iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void OursLoadPcx(benchmark::State& state, const Picture& picture) {
  DibImage image{};
  for (auto _ : state) {
    if (LoadPcx(&image, picture.path.c_str()) != 1) {
      state.SkipWithError("LoadPcx failed");
      break;
    }
    benchmark::DoNotOptimize(image.pixels);
    FreeImage(&image);
  }
  Count(state, picture);
}

#ifdef HAN_HAVE_SDL2_IMAGE
void SdlImageLoad(benchmark::State& state, const Picture& picture) {
  for (auto _ : state) {
    SDL_Surface* surface = IMG_Load(picture.path.c_str());
    if (surface == nullptr) {
      state.SkipWithError(IMG_GetError());
      break;
    }
    benchmark::DoNotOptimize(surface->pixels);
    SDL_FreeSurface(surface);
  }
  Count(state, picture);
}
#endif

Picture Write(const std::string& folder, const std::string& name, int width, int height,
              bool trueColour) {
  const std::vector<std::uint8_t> rgb = RenderLandscape(width, height, 1.0f);
  std::string bytes;
  if (trueColour) {
    bytes = MakePcx24(width, height, rgb.data());
  } else {
    std::uint8_t palette[256][3];
    MakeLandscapePalette(rgb, palette);
    bytes = MakePcx8(width, height, MapToPalette(rgb, palette).data(), palette);
  }
  const std::string path = folder + "/" + name + ".pcx";
  if (!SavePcxFile(path, bytes)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  return {name, path, static_cast<long>(width) * height, bytes.size()};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char pattern[] = "/tmp/pcx_bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;

  const std::vector<Picture> pictures = {
      Write(folder, "8bit_4000x3000", 4000, 3000, false),
      Write(folder, "24bit_4000x3000", 4000, 3000, true),
      Write(folder, "8bit_1MP", 1000, 1000, false),
      Write(folder, "8bit_4MP", 2000, 2000, false),
      Write(folder, "8bit_16MP", 4000, 4000, false),
  };
  for (const Picture& picture : pictures) {
    benchmark::RegisterBenchmark(("LoadPcx/" + picture.name).c_str(), OursLoadPcx, picture)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
#ifdef HAN_HAVE_SDL2_IMAGE
    benchmark::RegisterBenchmark(("SDL2_image/" + picture.name).c_str(), SdlImageLoad, picture)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
#endif
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  for (const Picture& picture : pictures) std::remove(picture.path.c_str());
  rmdir(folder.c_str());
  return 0;
}
