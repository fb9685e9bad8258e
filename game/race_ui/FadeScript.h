#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Fades its object's canvas group out over five seconds when it first runs.
class FadeScript final : public engine::Behaviour {
  FLUME_COMPONENT(FadeScript)
 public:
  void Start() override;
};

}  // namespace game
