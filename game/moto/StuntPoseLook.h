#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Shows the stunt rider's stunts on a rider made of rigid primitives: each
// stunt state of the rider's animator turns the whole rider into its pose
// (stretched out forward, thrown back, a spin), and it eases back afterwards.
class StuntPoseLook final : public engine::Behaviour {
  FLUME_COMPONENT(StuntPoseLook)
 public:
  // How quickly the rider moves into a pose and back, per second.
  float ease = 10.0f;

  // The pose (Euler degrees on the seated rider) of an animator state at a point of it.
  static engine::Vec3 PoseOf(const std::string& state, float normalizedTime);

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Quat seated_{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 pose_{0.0f};
};

}  // namespace game
