/*
 * Keeps the garage preview's chosen character and vehicle and switches their objects to match.
 * Both change methods store the new index and end by showing the active character, and an index
 * past the end of its list is logged and shows nothing.
 */
#include "game/menus/CharactersUIController.h"

#include "engine/core/Log.h"
#include "game/race_ui/ScrollerScript.h"
#include "game/rider/VehicleSettings_Gameplay.h"

namespace game {

void CharactersUIController::Awake() { instance = this; }

void CharactersUIController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CharactersUIController::ChangeCharacter(int currentCharacter) {
  activeCharacter = currentCharacter;
  // All are hidden first, so a negative index leaves no character showing.
  for (const auto& c : characters)
    if (c) c->SetActive(false);
  ShowActiveCharacter();
}

void CharactersUIController::ChangeVehile(int currentVehicle) {
  // The size is cast to int so that a negative index compares as negative and passes; it is then
  // stored, but no parts are shown and nothing scrolls.
  if (currentVehicle >= static_cast<int>(vehiclesSettings.size())) {
    engine::Log("CharactersUIController: no vehicle preview " + std::to_string(currentVehicle) +
                " among " + std::to_string(vehiclesSettings.size()));
    return;
  }
  // Saved before the overwrite: going from vehicle 0 to 2 scrolls from 0 to 2.
  PreviousVehicle = activeVehicle;
  activeVehicle = currentVehicle;
  if (activeVehicle >= 0) {
    if (VehicleSettings_Gameplay* v = vehiclesSettings[static_cast<std::size_t>(activeVehicle)])
      for (const auto& part : v->objects)
        if (part) part->SetActive(true);
    if (TubeScroler) TubeScroler->ScrollTubes(PreviousVehicle, activeVehicle);
  }
  ShowActiveCharacter();
}

void CharactersUIController::ShowActiveCharacter() {
  if (activeCharacter < 0) return;
  if (activeCharacter >= static_cast<int>(characters.size())) {
    engine::Log("CharactersUIController: no character preview " + std::to_string(activeCharacter) +
                " among " + std::to_string(characters.size()));
    return;
  }
  MainPlayer = characters[static_cast<std::size_t>(activeCharacter)];
  if (MainPlayer) MainPlayer->SetActive(true);
}

}  // namespace game
