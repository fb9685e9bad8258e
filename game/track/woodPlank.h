#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A breakaway plank: the vehicle's touch drops it, spinning, and both go 2 s later.
class woodPlank final : public engine::Behaviour {
  FLUME_COMPONENT(woodPlank)
 public:
  engine::Ref<engine::Rigidbody> plankDrop;
  float dropForce = 50.0f;
  bool forceActive = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
};

}  // namespace game
