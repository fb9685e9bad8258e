#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A spinner: turns about its own z axis at `speed` degrees a second (a hundredth of
// it per step while the game's time runs slow or stands still).
class RotateLoading final : public engine::Behaviour {
  FLUME_COMPONENT(RotateLoading)
 public:
  float speed = 0.0f;

  void FixedUpdate() override;
  void Update() override;
};

}  // namespace game
