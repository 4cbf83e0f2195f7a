// A procedural landscape at any size: an evening sky in horizontal bands, a sun
// with its glow, streaks of cloud, three ranges of hills, and a lake that mirrors
// them with ripples; and a 256-colour palette made for it. The demo's "Test.Pcx"
// and the benchmark's pictures are drawn with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Interface
// ---------------------------------------------------------------------------

// Renders the scene into width x height pixels of three bytes, red, green, blue,
// top row first. `texture` (0 to about 1) adds fine grain to hills and water, so
// that neighbouring pixels differ as in a photograph.
inline std::vector<std::uint8_t> RenderLandscape(int width, int height, float texture);

// The 256 colours that best cover `rgb` (median cut over 5-bit levels).
inline void MakeLandscapePalette(const std::vector<std::uint8_t>& rgb, std::uint8_t (*palette)[3]);

// Each pixel of `rgb` as the index of its nearest colour of `palette`.
inline std::vector<std::uint8_t> MapToPalette(const std::vector<std::uint8_t>& rgb,
                                              const std::uint8_t (*palette)[3]);

// ---------------------------------------------------------------------------
// Implementation
// ---------------------------------------------------------------------------

namespace landscape_detail {

struct Colour {
  float r, g, b;
};

inline Colour Mix(Colour a, Colour b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour Scale(Colour a, float s) { return {a.r * s, a.g * s, a.b * s}; }

// Repeatable grain in -1..1 from a pixel position.
inline float Grain(int x, int y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 32767.5f - 1.0f;
}

constexpr float kHorizon = 0.60f;  // of the height: the lake's shore line
constexpr float kSunX = 0.70f, kSunY = 0.36f, kSunRadius = 0.055f;  // of the height

// The height (0 top .. 1 bottom) of ridge `layer` at u (0..aspect).
inline float Ridge(int layer, float u) {
  switch (layer) {
    case 0:
      return 0.47f - 0.05f * std::sin(u * 3.1f + 0.7f) - 0.025f * std::sin(u * 7.3f + 2.1f) -
             0.01f * std::sin(u * 17.0f);
    case 1:
      return 0.52f - 0.04f * std::sin(u * 4.3f + 2.9f) - 0.02f * std::sin(u * 11.1f + 0.3f) -
             0.008f * std::sin(u * 29.0f + 1.0f);
    default:
      return 0.565f - 0.03f * std::sin(u * 2.2f + 4.0f) - 0.015f * std::sin(u * 9.7f + 1.7f) -
             0.006f * std::sin(u * 41.0f + 0.5f);
  }
}

// Sky, sun and clouds at (u, v), both in heights.
inline Colour Sky(float u, float v) {
  const Colour top{18, 30, 92}, middle{96, 84, 170}, low{236, 132, 112}, horizon{255, 196, 120};
  Colour sky = v < 0.25f   ? Mix(top, middle, v / 0.25f)
               : v < 0.45f ? Mix(middle, low, (v - 0.25f) / 0.2f)
                           : Mix(low, horizon, (v - 0.45f) / (kHorizon - 0.45f));
  // Long flat streaks of cloud, lit from below.
  for (int i = 0; i < 4; ++i) {
    const float cy = 0.10f + 0.075f * i, cx = 0.25f + 0.45f * i - 0.3f * (i / 2);
    const float dx = (u - cx) / (0.30f + 0.05f * i), dy = (v - cy) / 0.012f;
    const float d = dx * dx + dy * dy;
    if (d < 1.0f) sky = Mix(sky, Colour{250, 190, 200}, (1.0f - d) * 0.8f);
  }
  const float sx = u - kSunX, sy = v - kSunY;
  const float distance = std::sqrt(sx * sx + sy * sy);
  if (distance < kSunRadius) return Colour{255, 246, 200};
  return Mix(sky, Colour{255, 226, 150}, 0.55f * std::exp(-(distance - kSunRadius) * 14.0f));
}

// The scene above the shore line at (u, v).
inline Colour Land(float u, float v, float grain) {
  const Colour far{118, 92, 150}, mid{58, 92, 96}, near{30, 70, 40};
  for (int layer = 2; layer >= 0; --layer) {
    if (v < Ridge(layer, u)) continue;
    // Nearer ranges overlap farther ones, so test nearest first.
    const float depth = v - Ridge(layer, u);
    const Colour base = layer == 0 ? far : layer == 1 ? mid : near;
    Colour c = Scale(base, 1.0f - 0.9f * depth);
    c = Mix(c, Colour{236, 150, 120}, 0.25f - 0.1f * layer);  // evening haze
    return Scale(c, 1.0f + grain * (0.04f + 0.04f * layer));
  }
  return Sky(u, v);
}

inline std::uint8_t Byte(float value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

}  // namespace landscape_detail

inline std::vector<std::uint8_t> RenderLandscape(int width, int height, float texture) {
  using namespace landscape_detail;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3);
  const float unit = 1.0f / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) * unit;
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * unit;
      const float grain = texture * Grain(x, y);
      Colour c;
      if (v < kHorizon) {
        c = Land(u, v, grain);
      } else {
        // The lake: the scene mirrored in the shore line, shifted by ripples that
        // grow towards the viewer, darkened and tinted blue.
        const float below = v - kHorizon;
        const float ripple = std::sin(v * 900.0f * (0.4f + below)) * (0.002f + 0.02f * below);
        const float mirrored = kHorizon - below * 0.9f;
        c = Land(u + ripple, mirrored, 0.0f);
        c = Mix(Scale(c, 0.8f), Colour{20, 50, 90}, 0.25f + below * 1.2f);
        // The sun's glitter: bright dashes in its column.
        const float column = std::fabs(u + ripple * 3.0f - kSunX);
        if (column < 0.05f * (1.0f + below * 3.0f) && std::sin(v * 700.0f + u * 40.0f) > 0.6f)
          c = Mix(c, Colour{255, 220, 150}, 0.7f - column * 8.0f);
        c = Scale(c, 1.0f + grain * 0.06f);
        // The near bank.
        if (v > 0.95f - 0.015f * std::sin(u * 6.0f))
          c = Scale(Colour{40, 36, 24}, 1.0f + grain * 0.2f);
      }
      std::uint8_t* pixel = &out[(static_cast<std::size_t>(width) * y + x) * 3];
      pixel[0] = Byte(c.r);
      pixel[1] = Byte(c.g);
      pixel[2] = Byte(c.b);
    }
  }
  return out;
}

inline void MakeLandscapePalette(const std::vector<std::uint8_t>& rgb, std::uint8_t (*palette)[3]) {
  // Histogram over 5-bit levels, then median cut: split the box with the most
  // pixels times its widest range along that range until there are 256 boxes.
  std::vector<std::uint32_t> histogram(32768, 0);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    ++histogram[(rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3)];
  std::vector<int> bins;
  for (int bin = 0; bin < 32768; ++bin)
    if (histogram[bin] != 0) bins.push_back(bin);
  auto level = [](int bin, int axis) { return (bin >> (10 - 5 * axis)) & 31; };

  struct Box {
    std::size_t begin, end;  // into `bins`
  };
  std::vector<Box> boxes{{0, bins.size()}};
  while (boxes.size() < 256) {
    double best = 0;
    std::size_t chosen = 0;
    int chosenAxis = 0;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) continue;
      double pixels = 0;
      int low[3] = {31, 31, 31}, high[3] = {0, 0, 0};
      for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
        pixels += histogram[bins[i]];
        for (int axis = 0; axis < 3; ++axis) {
          low[axis] = std::min(low[axis], level(bins[i], axis));
          high[axis] = std::max(high[axis], level(bins[i], axis));
        }
      }
      for (int axis = 0; axis < 3; ++axis) {
        const double score = std::sqrt(pixels) * (high[axis] - low[axis]);
        if (score > best) best = score, chosen = b, chosenAxis = axis;
      }
    }
    if (best == 0) break;  // fewer colours than boxes
    Box& box = boxes[chosen];
    std::sort(bins.begin() + static_cast<std::ptrdiff_t>(box.begin),
              bins.begin() + static_cast<std::ptrdiff_t>(box.end),
              [&](int a, int b) { return level(a, chosenAxis) < level(b, chosenAxis); });
    double total = 0, half = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += histogram[bins[i]];
    std::size_t split = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      half += histogram[bins[i]];
      split = i + 1;
      if (half >= total / 2) break;
    }
    const Box upper{split, box.end};
    box.end = split;
    boxes.push_back(upper);
  }
  for (int i = 0; i < 256; ++i) palette[i][0] = palette[i][1] = palette[i][2] = 0;
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    double sum[3] = {0, 0, 0}, count = 0;
    for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
      const double n = histogram[bins[i]];
      count += n;
      for (int axis = 0; axis < 3; ++axis) sum[axis] += n * (level(bins[i], axis) * 8 + 4);
    }
    for (int axis = 0; axis < 3; ++axis)
      palette[b][axis] = static_cast<std::uint8_t>(count > 0 ? sum[axis] / count + 0.5 : 0);
  }
}

inline std::vector<std::uint8_t> MapToPalette(const std::vector<std::uint8_t>& rgb,
                                              const std::uint8_t (*palette)[3]) {
  // The nearest colour of every 5-bit level once, then one look-up a pixel.
  std::vector<std::uint8_t> nearest(32768);
  for (int bin = 0; bin < 32768; ++bin) {
    const int r = (bin >> 10) * 8 + 4, g = ((bin >> 5) & 31) * 8 + 4, b = (bin & 31) * 8 + 4;
    int best = 1 << 30;
    for (int i = 0; i < 256; ++i) {
      const int dr = r - palette[i][0], dg = g - palette[i][1], db = b - palette[i][2];
      const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (d < best) best = d, nearest[bin] = static_cast<std::uint8_t>(i);
    }
  }
  std::vector<std::uint8_t> indexes(rgb.size() / 3);
  for (std::size_t i = 0; i < indexes.size(); ++i)
    indexes[i] =
        nearest[(rgb[3 * i] >> 3) << 10 | (rgb[3 * i + 1] >> 3) << 5 | (rgb[3 * i + 2] >> 3)];
  return indexes;
}
