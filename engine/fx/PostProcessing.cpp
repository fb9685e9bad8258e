/*
 * Turns the authored grading settings into values that can be drawn as they are: in range, free of
 * NaN, and neutral while grading is off.
 */
#include "engine/fx/PostProcessing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// NaN is tested first because std::clamp would pass it through; 2.5 becomes 2.
float Factor(float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 2.0f); }
}  // namespace

ColorGradingSettings PostProcessing::Effective() const {
  ColorGradingSettings out;
  out.enabled = IsColorGradingActive();
  if (!out.enabled) {
    out.saturation = out.contrast = 1.0f;
    out.tint = Vec4(1.0f);
    return out;
  }
  out.saturation = Factor(colorGrading.saturation);
  out.contrast = Factor(colorGrading.contrast);
  for (int i = 0; i < 4; ++i) {
    const float c = colorGrading.tint[i];
    out.tint[i] = std::isnan(c) ? 1.0f : std::clamp(c, 0.0f, 1.0f);
  }
  return out;
}

}  // namespace engine
