#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "game/progress/GameEconomy.h"

namespace game {

// Lets a scene object carry a reference to the economy asset for components
// that look it up on their object instead of through the save-file manager.
class EconomyM : public engine::Behaviour {
  FLUME_COMPONENT(EconomyM)
 public:
  std::shared_ptr<GameEconomy> Game_Eco;
};

}  // namespace game
