#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class ScrollerScript;
class VehicleSettings_Gameplay;

// Which character and vehicle the garage's 3D preview shows, and the vehicle carousel.
class CharactersUIController final : public engine::Behaviour {
  FLUME_COMPONENT(CharactersUIController)
 public:
  static inline engine::Ref<CharactersUIController> instance;

  int activeCharacter = 0;
  int activeVehicle = 0;
  int PreviousVehicle = 0;
  engine::Ref<engine::GameObject> MainPlayer;
  engine::Ref<ScrollerScript> TubeScroler;
  std::vector<engine::Ref<engine::GameObject>> characters;
  std::vector<engine::Ref<VehicleSettings_Gameplay>> vehiclesSettings;

  void Awake() override;
  void OnDestroy() override;

  // 0-based; a negative index shows no character.
  void ChangeCharacter(int currentCharacter);
  void ChangeVehile(int currentVehicle);

 private:
  void ShowActiveCharacter();
};

}  // namespace game
