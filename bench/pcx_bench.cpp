// LoadPcx against SDL2_image's PCX loader on the same files, read from the same
// paths, and against the limit: a plain run-length decode loop over the same
// file already in memory, into a buffer already made (for 24 bits also putting
// the three planes of each line together as blue, green, red): a 4000 x 3000
// picture in 8 bits and in 24 bits, and 8-bit pictures of 1, 4, 16 and 64
// megapixels to show how the cost per pixel grows. The pictures
// are our landscape with grain, so that runs and literals mix as in real files;
// they are written by our encoder into a temporary folder at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The limit: the file's bytes in memory, the output made once; each code is one
// select, and a run is written wider than its length (the line buffer has
// that much room to spare): 16 bytes always, 48 more for the rare long run.
void PlainDecode(benchmark::State& state, const Picture& picture) {
  std::FILE* file = std::fopen(picture.path.c_str(), "rb");
  std::vector<std::uint8_t> data(picture.fileBytes + 1);  // a code's second byte
  const bool read =
      file != nullptr && std::fread(data.data(), 1, picture.fileBytes, file) == picture.fileBytes;
  if (file != nullptr) std::fclose(file);
  if (!read || picture.fileBytes < 128) {
    state.SkipWithError("the picture does not read");
    return;
  }
  const int planes = data[65];
  const long lineBytes = data[66] | data[67] << 8;
  const long width = (data[8] | data[9] << 8) + 1, height = (data[10] | data[11] << 8) + 1;
  const long total = lineBytes * planes;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(total + 128));
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width * height * planes));
  for (auto _ : state) {
    const std::uint8_t* in = data.data() + 128;
    for (long y = 0; y < height; ++y) {
      std::uint8_t* out = line.data();
      long n = 0;
      while (n < total) {
        const unsigned code = in[0];
        const bool run = code >= 0xC0;
        const std::uint8_t value = run ? in[1] : static_cast<std::uint8_t>(code);
        const long count = run ? code & 0x3F : 1;
        std::memset(out + n, value, 16);
        if (count > 16) std::memset(out + n + 16, value, 48);  // long runs are rare
        n += count;
        in += run ? 2 : 1;
      }
      if (planes == 1) std::memcpy(image.data() + y * width, line.data(), width);
      if (planes == 3) {
        std::uint8_t* row = image.data() + y * width * 3;
        for (long x = 0; x < width; ++x) {
          row[3 * x] = line[static_cast<std::size_t>(2 * lineBytes + x)];
          row[3 * x + 1] = line[static_cast<std::size_t>(lineBytes + x)];
          row[3 * x + 2] = line[static_cast<std::size_t>(x)];
        }
      }
    }
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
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
      Write(folder, "8bit_64MP", 8000, 8000, false),
  };
  for (const Picture& picture : pictures) {
    benchmark::RegisterBenchmark(("LoadPcx/" + picture.name).c_str(), OursLoadPcx, picture)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("PlainDecode/" + picture.name).c_str(), PlainDecode, picture)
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
