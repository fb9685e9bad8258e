#pragma once

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/render/Picture.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb PixelAt(const engine::Picture& p, int x, int y) {
  const std::uint8_t* px = p.At(x, y);
  return {px[0], px[1], px[2]};
}

// The pixel under a screen point given the game's way (origin lower-left, y up).
inline Rgb PixelAtScreen(const engine::Picture& p, float x, float y) {
  const int px = std::clamp(static_cast<int>(x), 0, p.width - 1);
  const int py = std::clamp(p.height - 1 - static_cast<int>(y), 0, p.height - 1);
  return PixelAt(p, px, py);
}

// Mean colour of a screen rectangle (origin lower-left, y up), clipped to the picture.
inline Rgb MeanOf(const engine::Picture& p, const engine::Rect& r) {
  long sr = 0, sg = 0, sb = 0, n = 0;
  const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(p.width, int(r.x + r.width));
  const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(p.height, int(r.y + r.height));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = PixelAt(p, x, p.height - 1 - y);
      sr += c.r;
      sg += c.g;
      sb += c.b;
      ++n;
    }
  if (n == 0) return {};
  return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
}

// Pixels in a screen rectangle whose three channels all reach `min`.
inline int BrightPixels(const engine::Picture& p, const engine::Rect& r, int min = 200) {
  int n = 0;
  const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(p.width, int(r.x + r.width));
  const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(p.height, int(r.y + r.height));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = PixelAt(p, x, p.height - 1 - y);
      if (c.r >= min && c.g >= min && c.b >= min) ++n;
    }
  return n;
}

// Colours that differ by more than 8 levels in a channel, over every other pixel.
inline int DistinctColours(const engine::Picture& p) {
  std::set<int> seen;
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width; x += 2) {
      const Rgb c = PixelAt(p, x, y);
      seen.insert(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    }
  return static_cast<int>(seen.size());
}

// Mean absolute difference per channel over a screen rectangle of two pictures.
inline double MeanDifference(const engine::Picture& a, const engine::Picture& b,
                             const engine::Rect& r) {
  if (a.width != b.width || a.height != b.height) return 1e9;
  double sum = 0.0;
  long n = 0;
  const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(a.width, int(r.x + r.width));
  const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(a.height, int(r.y + r.height));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* pa = a.At(x, a.height - 1 - y);
      const std::uint8_t* pb = b.At(x, b.height - 1 - y);
      for (int c = 0; c < 3; ++c) sum += std::abs(int(pa[c]) - int(pb[c]));
      n += 3;
    }
  return n ? sum / static_cast<double>(n) : 0.0;
}

}  // namespace testsupport
