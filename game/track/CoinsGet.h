#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A coin on the course: the player's vehicle picks it up once, it spins, jumps
// and shrinks away, and the race counts it.
class CoinsGet final : public engine::Behaviour {
  FLUME_COMPONENT(CoinsGet)
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
