/*
 * Gives the drop strength to draw, with a NaN `Fade` counted as 0.
 */
#include "engine/fx/RainDropFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RainDropFilter::EffectiveFade() const {
  if (!IsActiveAndEnabled() || std::isnan(Fade)) return 0.0f;
  return std::clamp(Fade, 0.0f, 1.0f);
}

}  // namespace engine
