#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// Parameters of the full-screen pass that runs after the scene: colour grading and
// rain drops on the lens. The post-processing and rain components set these; the
// renderer applies them. A plain system, so it works the same with no window.
class ScreenEffects final : public System {
 public:
  static ScreenEffects& Current() { return Engine::Get().GetSystem<ScreenEffects>(); }

  bool colorGrading = false;
  float saturation = 1.0f;  // 0 grey, 1 unchanged
  float contrast = 1.0f;    // around mid grey
  Vec3 tint{1.0f, 1.0f, 1.0f};
  // 0 no drops, 1 a full screen of drops.
  float rainFade = 0.0f;
};

}  // namespace engine
