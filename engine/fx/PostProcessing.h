#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

// Colour grading of the whole picture. Saturation and contrast are factors
// (1 leaves the picture as it is); tint multiplies the colour.
struct ColorGradingSettings {
  bool enabled = false;
  // Defaults give the washed-out look of a crash; content may set its own.
  float saturation = 0.4f;  // 0..2
  float contrast = 1.2f;    // 0..2
  Vec4 tint{1.0f, 0.9f, 0.9f, 1.0f};
};

// The screen effect switch on the camera. Enabling the component turns the
// effect on; colour grading is its option. The renderer reads Effective().
class PostProcessing final : public Behaviour {
  FLUME_COMPONENT(PostProcessing)
 public:
  ColorGradingSettings colorGrading;

  // Turns the effect on or off and sets the colour-grading option in one go.
  void Switch(bool on, bool withColorGrading) {
    colorGrading.enabled = withColorGrading;
    SetEnabled(on);
  }
  bool IsColorGradingActive() const { return IsActiveAndEnabled() && colorGrading.enabled; }
  // What to draw: values clamped to their ranges; neutral when off.
  ColorGradingSettings Effective() const;
};

}  // namespace engine
