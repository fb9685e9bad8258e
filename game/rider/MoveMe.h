#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

// Drifts and spins a prop in its own space (floating rings, beach balls).
class MoveMe final : public engine::Behaviour {
  FLUME_COMPONENT(MoveMe)
 public:
  bool translate = false;
  float direction = 1.0f;
  engine::Vec3 translation{0.0f};  // units per second
  bool rotate = false;
  engine::Vec3 rotation{0.0f};  // degrees per second

  void Update() override;

 private:
  bool hasTurn_ = false;
  engine::Vec3 turnDegrees_{0.0f};
  engine::Quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
