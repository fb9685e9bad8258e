#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

// A curve through keys (time, value), straight between keys and flat beyond the
// first and last. Designers shape jumps, fades and ramps with it.
struct AnimationCurve {
  std::vector<Vec2> keys;

  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{Vec2(t0, v0), Vec2(t1, v1)}};
  }

  float Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float x, const Vec2& k) { return x < k.x; });
    const Vec2 b = *after;
    const Vec2 a = *(after - 1);
    const float span = b.x - a.x;
    return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
  }
};

}  // namespace engine
