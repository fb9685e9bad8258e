#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// Scene-wide look: sky gradient, ambient light and distance fog. A plain system so
// content can set it in headless runs too; the renderer reads it every frame.
// The sky's horizon colour is the camera's backgroundColor.
class RenderSettings final : public System {
 public:
  static RenderSettings& Current() { return Engine::Get().GetSystem<RenderSettings>(); }

  Vec3 skyZenith{0.18f, 0.42f, 0.85f};
  Vec3 skyGround{0.42f, 0.46f, 0.50f};
  Vec3 ambientColor{0.42f, 0.47f, 0.55f};
  float ambientIntensity = 1.0f;
  bool fog = true;
  // Linear fog between these distances from the camera, blended towards the sky.
  float fogStart = 40.0f;
  float fogEnd = 260.0f;
};

}  // namespace engine
