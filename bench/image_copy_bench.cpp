// StretchCopyImage as the demo uses it at start-up: a 640 x 480 picture scaled
// onto a 608 x 416 back buffer, in 8 and in 24 bits, plus the unscaled copy of a
// 16 x 16 character into a picture that text drawing makes for every character.
//
// Compared with: the same scaling addressed pixel by pixel through float offsets
// (the plain form of the copy, bounded to the rectangle), and SDL2's nearest
// scaling, both SDL_SoftStretch (opaque, no transparent pixels) and
// SDL_BlitScaled with colour key 0 (the same job as ours; SDL2 has no scaled
// colour-keyed blit between 8-bit surfaces, so that one is 24-bit only). The
// picture is our landscape, so that it holds what real pictures hold.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/image.h"
#include "tools/pcx/landscape.h"

namespace {

constexpr int kSourceWidth = 640, kSourceHeight = 480;
constexpr int kTargetWidth = 608, kTargetHeight = 416;

// The landscape as an 8-bit or 24-bit image (blue, green, red).
void MakePicture(DibImage* image, int bpp) {
  const std::vector<std::uint8_t> rgb = RenderLandscape(kSourceWidth, kSourceHeight, 0.5f);
  CreateImage(image, kSourceWidth, kSourceHeight, bpp);
  std::vector<std::uint8_t> indexes;
  if (bpp == 8) {
    MakeLandscapePalette(rgb, image->rgb);
    indexes = MapToPalette(rgb, image->rgb);
  }
  for (int y = 0; y < kSourceHeight; ++y) {
    std::uint8_t* row = image->pixels + y * image->stride;
    for (int x = 0; x < kSourceWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kSourceWidth + x;
      if (bpp == 8) {
        row[x] = indexes[i];
      } else {
        row[3 * x] = rgb[3 * i + 2];
        row[3 * x + 1] = rgb[3 * i + 1];
        row[3 * x + 2] = rgb[3 * i];
      }
    }
  }
}

void Count(benchmark::State& state, long pixelsPerCopy) {
  state.SetItemsProcessed(state.iterations());  // items: copies
  state.counters["Mpixel/s"] = benchmark::Counter(
      static_cast<double>(pixelsPerCopy) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}

void OursStretch(benchmark::State& state, int bpp) {
  DibImage source{}, target{};
  MakePicture(&source, bpp);
  CreateImage(&target, kTargetWidth, kTargetHeight, bpp);
  for (auto _ : state) {
    StretchCopyImage(&target, 0, 0, kTargetWidth, kTargetHeight, &source, 0, 0, kSourceWidth,
                     kSourceHeight);
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
  }
  Count(state, long{kTargetWidth} * kTargetHeight);
  FreeImage(&source);
  FreeImage(&target);
}

// The copy addressed pixel by pixel: float accumulators, a float byte offset for
// every pixel, one loop for all depths.
void PerPixelFloatStretch(benchmark::State& state, int bpp) {
  DibImage source{}, target{};
  MakePicture(&source, bpp);
  CreateImage(&target, kTargetWidth, kTargetHeight, bpp);
  const int bytes = bpp / 8;
  const float step = static_cast<float>(static_cast<long double>(kSourceWidth) / kTargetWidth);
  const float rowStep = static_cast<float>(static_cast<long double>(kSourceHeight) / kTargetHeight);
  const float sourceStride = static_cast<float>(source.stride);
  for (auto _ : state) {
    float y = 0;
    for (int r = 0; r < kTargetHeight; ++r, y += rowStep) {
      const float sourceRow = static_cast<float>(static_cast<int>(y)) * sourceStride;
      const float targetRow = static_cast<float>(r * target.stride);
      float x = 0;
      for (int n = 0; n < kTargetWidth; ++n, x += step) {
        const auto from = static_cast<int>(sourceRow + bytes * static_cast<float>(int(x)));
        const auto to = static_cast<int>(targetRow + static_cast<float>(bytes * n));
        const std::uint8_t* pixel = source.pixels + from;
        if (bytes == 1) {
          if (pixel[0] != 0) target.pixels[to] = pixel[0];
        } else if ((pixel[0] | pixel[1] | pixel[2]) != 0) {
          std::memcpy(target.pixels + to, pixel, 3);
        }
      }
    }
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
  }
  Count(state, long{kTargetWidth} * kTargetHeight);
  FreeImage(&source);
  FreeImage(&target);
}

SDL_Surface* SurfaceOf(const DibImage& image) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, image.width, image.height, image.bpp,
      image.bpp == 8 ? SDL_PIXELFORMAT_INDEX8 : SDL_PIXELFORMAT_BGR24);
  if (surface == nullptr) return nullptr;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                image.pixels + y * image.stride,
                static_cast<std::size_t>(image.width) * image.bpp / 8);
  return surface;
}

void SdlStretch(benchmark::State& state, int bpp, bool colourKey) {
  DibImage picture{};
  MakePicture(&picture, bpp);
  SDL_Surface* source = SurfaceOf(picture);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, bpp,
                                                       source ? source->format->format : 0);
  FreeImage(&picture);
  if (source == nullptr || target == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  if (bpp == 8)
    SDL_SetSurfacePalette(target, source->format->palette);  // indexes copied as they are
  if (colourKey) SDL_SetColorKey(source, SDL_TRUE, 0);
  SDL_Rect from{0, 0, kSourceWidth, kSourceHeight}, to{0, 0, kTargetWidth, kTargetHeight};
  for (auto _ : state) {
    SDL_Rect area = to;
    const int result = colourKey ? SDL_BlitScaled(source, &from, target, &area)
                                 : SDL_SoftStretch(source, &from, target, &area);
    if (result != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    benchmark::DoNotOptimize(target->pixels);
    benchmark::ClobberMemory();
  }
  Count(state, long{kTargetWidth} * kTargetHeight);
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
}

// The unscaled copy text drawing makes for each character: 16 x 16, 8 bits.
void OursCharacterCopy(benchmark::State& state) {
  DibImage picture{}, glyph{};
  MakePicture(&picture, 8);
  CreateImage(&glyph, 16, 16, 8);
  for (int i = 0; i < glyph.size; ++i) glyph.pixels[i] = (i * 7) % 5 == 0 ? 15 : 0;
  int x = 0;
  for (auto _ : state) {
    CopyImageRect(&picture, x, 32, &glyph, 0, 0, 16, 16);
    x = x < kSourceWidth - 32 ? x + 16 : 0;
    benchmark::ClobberMemory();
  }
  Count(state, 256);
  FreeImage(&picture);
  FreeImage(&glyph);
}

// CopyImageRect one for one, the whole 640 x 480 picture onto another.
void OursCopy(benchmark::State& state, int bpp) {
  DibImage source{}, target{};
  MakePicture(&source, bpp);
  CreateImage(&target, kSourceWidth, kSourceHeight, bpp);
  for (auto _ : state) {
    CopyImageRect(&target, 0, 0, &source, 0, 0, kSourceWidth, kSourceHeight);
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
  }
  Count(state, long{kSourceWidth} * kSourceHeight);
  FreeImage(&source);
  FreeImage(&target);
}

// How a one-for-one 8-bit copy grows: state.range(0) tenths of a megapixel, a
// square picture whose every seventh pixel is transparent.
void OursCopyGrowth(benchmark::State& state) {
  const long pixels = state.range(0) * 100000;
  int side = 1;
  while (static_cast<long>(side + 1) * (side + 1) <= pixels) ++side;
  DibImage source{}, target{};
  if (CreateImage(&source, side, side, 8) != 1 || CreateImage(&target, side, side, 8) != 1) {
    state.SkipWithError("no memory for the pictures");
    return;
  }
  for (int i = 0; i < source.size; ++i) source.pixels[i] = static_cast<std::uint8_t>(i % 7 ? i : 0);
  for (auto _ : state) {
    CopyImageRect(&target, 0, 0, &source, 0, 0, side, side);
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
  }
  Count(state, long{side} * side);
  state.counters["ns/pixel"] =
      benchmark::Counter(static_cast<double>(side) * side * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  FreeImage(&source);
  FreeImage(&target);
}

BENCHMARK_CAPTURE(OursCopy, 8bit, 8);
BENCHMARK_CAPTURE(OursCopy, 24bit, 24);
BENCHMARK(OursCopyGrowth)->Arg(1)->Arg(10)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursStretch, 8bit, 8);
BENCHMARK_CAPTURE(PerPixelFloatStretch, 8bit, 8);
BENCHMARK_CAPTURE(SdlStretch, 8bit_opaque, 8, false);
BENCHMARK_CAPTURE(OursStretch, 24bit, 24);
BENCHMARK_CAPTURE(PerPixelFloatStretch, 24bit, 24);
BENCHMARK_CAPTURE(SdlStretch, 24bit_opaque, 24, false);
BENCHMARK_CAPTURE(SdlStretch, 24bit_colour_key, 24, true);
BENCHMARK(OursCharacterCopy);

}  // namespace

BENCHMARK_MAIN();
