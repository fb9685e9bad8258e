#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class StuntManager;

// One of the four boxes around the vehicle that the flip detector sweeps through;
// only touches while the vehicle is in the air count.
class StuntBox final : public engine::Behaviour {
  FLUME_COMPONENT(StuntBox)
 public:
  enum class Type { BackFlip = 0, FrontFlip = 1, General = 2 };

  engine::Ref<StuntManager> sm;
  Type pointType = Type::General;
  bool isTaken = false;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
