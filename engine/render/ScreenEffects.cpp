/*
 * Turns the drawn camera's grading and rain components into plain values for the screen pass, and
 * limits the rain values when they are asked for.
 */
#include "engine/render/ScreenEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/PostProcessing.h"
#include "engine/fx/RainDropFilter.h"

namespace engine {

namespace {
constexpr float kDefaultDropCount = 24.0f;

// std::clamp would hand a NaN straight through, so it becomes the neutral 1 instead.
float Within(float v, float lo, float hi) { return std::isnan(v) ? 1.0f : std::clamp(v, lo, hi); }
}  // namespace

bool ScreenEffects::FollowCamera(GameObject* camera) {
  PostProcessing* post = camera ? camera->GetComponent<PostProcessing>() : nullptr;
  RainDropFilter* rain = camera ? camera->GetComponent<RainDropFilter>() : nullptr;
  if (!post && !rain) {
    // Resets only on the first call after a camera that had effects; later calls leave values set
    // by hand alone.
    if (followingCamera_) Reset();
    followingCamera_ = false;
    return false;
  }
  followingCamera_ = true;
  const ColorGradingSettings grading = post ? post->Effective() : ColorGradingSettings{};
  colorGrading = post && grading.enabled;
  saturation = colorGrading ? grading.saturation : 1.0f;
  contrast = colorGrading ? grading.contrast : 1.0f;
  tint = colorGrading ? Vec3(grading.tint) : Vec3(1.0f);
  // Without a filter the drop settings keep their last values; the fade of 0 is what says there
  // are no drops.
  rainFade = rain ? rain->EffectiveFade() : 0.0f;
  if (rain) {
    rainDropCount = rain->dropCount;
    rainDropSize = rain->dropSize;
    rainSpeed = rain->speed;
  }
  return true;
}

void ScreenEffects::Reset() {
  colorGrading = false;
  saturation = contrast = 1.0f;
  tint = Vec3(1.0f);
  rainFade = 0.0f;
  rainDropCount = static_cast<int>(kDefaultDropCount);
  rainDropSize = rainSpeed = 1.0f;
}

Vec3 ScreenEffects::RainShape() const {
  // The shader scatters drops over a grid; its density grows with the root of the count
  // so twice the drops cover about twice the cells.
  const float density = std::sqrt(std::max(1, rainDropCount) / kDefaultDropCount);
  // A count of 24 gives density 1 and 96 gives 2; a count of 1 or less gives about 0.2, raised to
  // 0.25.
  return {Within(density, 0.25f, 4.0f), Within(rainDropSize, 0.25f, 3.0f),
          Within(rainSpeed, 0.0f, 5.0f)};
}

}  // namespace engine
