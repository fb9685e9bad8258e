#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// A fuel tank on the course: the vehicle passing through fills the tank, leaves
// a puff of smoke and takes the pick-up away.
class Refill final : public engine::Behaviour {
  FLUME_COMPONENT(Refill)
 public:
  engine::Ref<engine::GameObject> SmokeParticle;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
