#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Switches its object off (or destroys it) `time` seconds after each time it comes on.
class DisableMe final : public engine::Behaviour {
  FLUME_COMPONENT(DisableMe)
 public:
  bool destroy = false;
  float time = 0.0f;

  void OnEnable() override;

 private:
  engine::Routine Later();
};

}  // namespace game
