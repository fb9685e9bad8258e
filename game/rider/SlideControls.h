#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The player's hands on a slide: a fresh flip press to either side moves over to
// the neighbouring spline where there is one, and the jump key jumps.
class SlideControls final : public engine::Behaviour {
  FLUME_COMPONENT(SlideControls)
 public:
  // How far an axis must be pushed to count as a press.
  float pressThreshold = 0.5f;

  void Update() override;

 private:
  bool sideHeld_ = false;
  bool jumpHeld_ = false;
};

}  // namespace game
