#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// Parameters of the full-screen pass that runs after the scene: colour grading and
// rain drops on the lens. The renderer applies them. A plain system, so it works the
// same with no window.
class ScreenEffects final : public System {
 public:
  static ScreenEffects& Current() { return Engine::Get().GetSystem<ScreenEffects>(); }

  bool colorGrading = false;
  float saturation = 1.0f;  // 0 grey, 1 unchanged
  float contrast = 1.0f;    // around mid grey
  Vec3 tint{1.0f, 1.0f, 1.0f};
  // 0 no drops, 1 a full screen of drops.
  float rainFade = 0.0f;
  int rainDropCount = 24;     // the filter's default gives the default density
  float rainDropSize = 1.0f;  // relative to the default drop
  float rainSpeed = 1.0f;     // how fast the drops run down

  // Takes the values from the PostProcessing and RainDropFilter components of the camera
  // being drawn, once a frame (the renderer calls it). A camera with neither leaves the
  // values as they were set by hand, except that effects that came from a camera before
  // are switched off. Returns whether the camera carries either component.
  bool FollowCamera(GameObject* camera);
  // Everything off and neutral.
  void Reset();
  // Drop density, size and speed for the screen pass, kept within what looks like rain.
  Vec3 RainShape() const;

 private:
  bool followingCamera_ = false;
};

}  // namespace engine
