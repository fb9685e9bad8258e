#pragma once

#include "engine/spline/SplineController.h"

namespace game {

// The slide follower: carries the vehicle along a slide's spline while the
// vehicle's own physics rests. Enabled only while the vehicle rides a slide.
class RunnerController final : public engine::SplineController {
  FLUME_COMPONENT(RunnerController)
 public:
  // The speed this slide was entered with; what the ride returns to after a change.
  float defaultSpeed = 0.0f;

  // Takes the follower's current Speed as this slide's riding speed.
  void SetSplineSpeed();
};

}  // namespace game
