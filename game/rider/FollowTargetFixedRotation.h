#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Keeps the camera's target point on an object, turning with it or holding a
// fixed rotation (after a crash the camera follows the body without rolling).
class FollowTargetFixedRotation final : public engine::Behaviour {
  FLUME_COMPONENT(FollowTargetFixedRotation)
 public:
  engine::Ref<engine::GameObject> target;
  engine::Vec3 offset{0.0f};
  bool followRotation = false;
  engine::Vec3 newRotation{0.0f};

  void FixedUpdate() override;
};

}  // namespace game
