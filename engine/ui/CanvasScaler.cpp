/*
 * Turns the scaler's settings and the current screen size into one scale factor, worked out afresh
 * on each call. Settings that can't give a usable factor end in a shared fallback of 1, which logs
 * only the first time.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

float CanvasScaler::ScaleFactor() const {
  auto fallback = [this](const char* why) {
    if (!warned_) {
      warned_ = true;
      LogError(std::string("CanvasScaler on '") + (gameObject() ? gameObject()->name() : "?") +
               "': " + why + "; using scale 1");
    }
    return 1.0f;
  };
  if (uiScaleMode == ScaleMode::ConstantPixelSize) {
    // The comparison is negated so that NaN, which fails every ordering test, is turned down too.
    if (!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor))
      return fallback("scaleFactor must be above 0");
    return scaleFactor;
  }
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f))
    return fallback("referenceResolution must be above 0 in both axes");
  if (w <= 0.0f || h <= 0.0f) return fallback("the screen has no size yet");
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(w / referenceResolution.x, h / referenceResolution.y);
  float match =
      std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  // A 1600 x 600 window against 800 x 600 gives logs 1 and 0; at match 0.5 the result is 2 to the
  // power 0.5, about 1.41.
  float logWidth = std::log2(w / referenceResolution.x);
  float logHeight = std::log2(h / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
