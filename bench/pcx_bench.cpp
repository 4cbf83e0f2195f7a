// LoadPcx against SDL2_image's PCX loader on the same files, read from the same
// paths, and against the limit: a plain run-length decode loop with no checks (for
// 24 bits also putting the three planes of each line together as blue, green, red),
// over the file already in memory into a buffer already made, and paying as a loader
// must for reading the file and for a new picture each time: a 4000 x 3000
// picture in 8 bits and in 24 bits, and 8-bit pictures of 1, 4, 16 and 64
// megapixels to show how the cost per pixel grows. The pictures
// are our landscape with grain, so that runs and literals mix as in real files;
// they are written by our encoder into a temporary folder at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Decodes `count` bytes of run-length data from `in` into `out`, as fast as a loop
// that trusts its input can. Four loops; the fastest for each picture is timed
// and used. One code a turn with no branch (a run is stored 64 bytes wide
// whatever its length), its step and length found by a compare or by a table;
// (and the same with four 16-byte stores spelt out);
// and 16 bytes looked at a turn and copied whole, the literals before the first
// count byte standing, best for long literals. So `in` needs 16 readable bytes
// and `out` 64 writable bytes past the data. Returns where the data read ends.
const std::uint8_t* DecodeByCode(const std::uint8_t* in, std::uint8_t* out, long count) {
  long n = 0;
  while (n < count) {
    const unsigned code = in[0];
    const bool run = code >= 0xC0;
    std::memset(out + n, run ? in[1] : static_cast<std::uint8_t>(code), 64);
    n += run ? code & 0x3F : 1;
    in += run ? 2 : 1;
  }
  return in;
}

// One code a turn with no branch on its kind, its value stored with four 16-byte
// stores, then the output advanced by its length.
const std::uint8_t* DecodeByToken(const std::uint8_t* in, std::uint8_t* out, long count) {
  std::uint8_t* at = out;
  std::uint8_t* const end = out + count;
  while (at < end) {
    const std::size_t code = in[0];
    const std::size_t isRun = (code + 0x40) >> 8;  // 1 for 0xC0 and up: no branch
#if defined(__SSE2__)
    const __m128i value = _mm_set1_epi8(static_cast<char>(in[isRun]));
    for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16 * k), value);
#else
    std::memset(at, in[isRun], 64);
#endif
    at += 1 ^ ((1 ^ (code & 0x3F)) & (0 - isRun));  // the run's length, or 1
    in += 1 + isRun;
  }
  return in;
}

// Bytes a code takes in the file and bytes it stands for, by its first byte.
struct CodeSizes {
  std::uint8_t step[256], length[256];
  constexpr CodeSizes() : step{}, length{} {
    for (int code = 0; code < 256; ++code) {
      step[code] = code >= 0xC0 ? 2 : 1;
      length[code] = static_cast<std::uint8_t>(code >= 0xC0 ? code & 0x3F : 1);
    }
  }
};
constexpr CodeSizes kCodeSizes;

const std::uint8_t* DecodeByCodeTable(const std::uint8_t* in, std::uint8_t* out, long count) {
  long n = 0;
  while (n < count) {
    const unsigned code = in[0];
    std::memset(out + n, in[kCodeSizes.step[code] - 1], 64);  // the code or the byte after it
    n += kCodeSizes.length[code];
    in += kCodeSizes.step[code];
  }
  return in;
}

const std::uint8_t* DecodeBySpan(const std::uint8_t* in, std::uint8_t* out, long count) {
  long n = 0;
  while (n < count) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), bytes);
    const auto counts = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(static_cast<char>(0xC0))), bytes)));
    long literal = counts == 0 ? 16 : __builtin_ctz(counts);
#else
    long literal = 0;
    while (literal < 16 && in[literal] < 0xC0) {
      out[n + literal] = in[literal];
      ++literal;
    }
#endif
    if (literal > count - n) literal = count - n;  // the data ends within the literals
    n += literal;
    in += literal;
    if (literal == 16 || n >= count) continue;
    const long run = in[0] & 0x3F;
    std::memset(out + n, in[1], 64);
    n += run;
    in += 2;
  }
  return in;
}

using Decoder = const std::uint8_t* (*)(const std::uint8_t*, std::uint8_t*, long);

// The limit: no checks and the fastest of the loops above, paying for the file and
// the output as `mode` says.
// One-plane pictures whose lines have no padding (all of ours) decode in one
// stream straight into the image; three-plane lines decode into a line buffer
// and are then put together as blue, green, red.
// What the limit pays beside the loop. kReused: the file's bytes already in memory and
// one output made once, written over again and again: the loop's own ceiling, paid by
// no loader that hands over a new picture. kNewPicture: what every decode of a file
// must pay as well: the file read into memory and a new picture from malloc (which
// hands back the block freed the turn before, its pages already there). kFreshPages:
// the same with a picture of pages never touched (as the first picture of a program
// gets them, and as big blocks of GlobalAlloc always do): the kernel zeroing and
// faulting them in counted too.
enum class LimitMode { kReused, kNewPicture, kFreshPages };
void PlainDecode(benchmark::State& state, const Picture& picture, LimitMode mode) {
  std::FILE* file = std::fopen(picture.path.c_str(), "rb");
  std::vector<std::uint8_t> data(picture.fileBytes + 16);  // room for a 16-byte look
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
  if ((planes != 1 && planes != 3) || (planes == 1 && lineBytes != width)) {
    state.SkipWithError("the limit reads one-plane pictures without line padding only");
    return;
  }
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes * planes + 64));
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width * height * planes + 64));
  const auto decodeInto = [&](Decoder decode, std::uint8_t* out) {
    const std::uint8_t* in = data.data() + 128;
    if (planes == 1) {
      decode(in, out, width * height);
      return;
    }
    for (long y = 0; y < height; ++y) {
      in = decode(in, line.data(), 3 * lineBytes);
      std::uint8_t* row = out + y * width * 3;
      const std::uint8_t* red = line.data();
      const std::uint8_t* green = red + lineBytes;
      const std::uint8_t* blue = green + lineBytes;
      for (long x = 0; x < width; ++x) {
        row[3 * x] = blue[x];
        row[3 * x + 1] = green[x];
        row[3 * x + 2] = red[x];
      }
    }
  };
  const auto decodePicture = [&](Decoder decode) { decodeInto(decode, image.data()); };
  // The faster loop for this picture, by the best of three untimed runs each.
  Decoder decode = DecodeByCode;
  double best = 1e300;
  for (Decoder candidate : {DecodeByCode, DecodeByCodeTable, DecodeBySpan, DecodeByToken}) {
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      decodePicture(candidate);
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (took < best) best = took, decode = candidate;
    }
  }
  // A limit that decodes wrongly is no limit: its pixels must be those of LoadPcx.
  decodePicture(decode);
  DibImage loaded{};
  bool same = LoadPcx(&loaded, picture.path.c_str()) == 1;
  for (long y = 0; same && y < height; ++y)
    same = std::memcmp(loaded.pixels + y * loaded.stride, image.data() + y * width * planes,
                       static_cast<std::size_t>(width * planes)) == 0;
  FreeImage(&loaded);
  if (!same) {
    state.SkipWithError("the limit's pixels differ from LoadPcx's");
    return;
  }
  state.SetLabel(decode == DecodeBySpan        ? "16 bytes a turn"
                 : decode == DecodeByCodeTable ? "a code a turn, by table"
                 : decode == DecodeByToken     ? "a code a turn, four 16-byte stores"
                                               : "a code a turn");
  if (mode == LimitMode::kReused) {
    for (auto _ : state) {
      decodePicture(decode);
      benchmark::DoNotOptimize(image.data());
      benchmark::ClobberMemory();
    }
  } else {
    const std::size_t outBytes = image.size();
    for (auto _ : state) {
      std::FILE* again = std::fopen(picture.path.c_str(), "rb");
      const bool ok = again != nullptr &&
                      std::fread(data.data(), 1, picture.fileBytes, again) == picture.fileBytes;
      if (again != nullptr) std::fclose(again);
      if (!ok) {
        state.SkipWithError("the picture does not read");
        break;
      }
      std::uint8_t* out = nullptr;
#if defined(__linux__)
      if (mode == LimitMode::kFreshPages) {
        void* pages =
            mmap(nullptr, outBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED)
          madvise(pages, outBytes, MADV_HUGEPAGE), out = static_cast<std::uint8_t*>(pages);
      } else
#endif
        out = static_cast<std::uint8_t*>(std::malloc(outBytes));
      if (out == nullptr) {
        state.SkipWithError("no memory");
        break;
      }
      decodeInto(decode, out);
      benchmark::DoNotOptimize(out);
      benchmark::ClobberMemory();
#if defined(__linux__)
      if (mode == LimitMode::kFreshPages)
        munmap(out, outBytes);
      else
#endif
        std::free(out);
    }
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
    benchmark::RegisterBenchmark(("PlainDecode/" + picture.name).c_str(), PlainDecode, picture,
                                 LimitMode::kReused)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("PlainDecodeNewPicture/" + picture.name).c_str(), PlainDecode,
                                 picture, LimitMode::kNewPicture)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("PlainDecodeFreshPages/" + picture.name).c_str(), PlainDecode,
                                 picture, LimitMode::kFreshPages)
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
