#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

int Text::FitFontSize(const Measure& measure, Vec2 box) const {
  if (!resizeTextForBestFit || !measure) return fontSize;
  int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
  int hi = std::max(lo, std::max(resizeTextMinSize, resizeTextMaxSize));
  auto fits = [&](int size) {
    Vec2 m = measure(text, size);
    return m.x <= box.x && m.y <= box.y;
  };
  if (!fits(lo)) return lo;
  // Text extent grows with the size, so the largest fitting size is a binary search.
  while (lo < hi) {
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace engine
