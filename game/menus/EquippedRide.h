#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// The vehicle the rider sits on in the menu's rider stage: the model of the equipped
// vehicle, swapped as soon as another vehicle is equipped (bought and equipped, or
// given for a trial), whichever screen did it.
class EquippedRide final : public engine::Behaviour {
  FLUME_COMPONENT(EquippedRide)
 public:
  // One model per vehicle, in the economy's order.
  std::vector<engine::Ref<engine::GameObject>> vehicles;
  // State: the index of the model shown, -1 before the first look.
  int shown = -1;

  void OnEnable() override;
  void Update() override;

 private:
  void ShowEquipped();
};

}  // namespace game
