/*
 * Shows the one model matching the equipped vehicle and hides the rest. It checks on enabling and
 * on every update, but switches models only when the index differs from the one shown.
 */
#include "game/menus/EquippedRide.h"

#include <string>

#include "engine/core/Log.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"

namespace game {

void EquippedRide::OnEnable() { ShowEquipped(); }

// The equipped vehicle can change on any screen; one number to compare each frame.
void EquippedRide::Update() { ShowEquipped(); }

void EquippedRide::ShowEquipped() {
  if (vehicles.empty()) return;
  GameEconomy* eco = Economy();
  const int equipped = eco ? eco->userstats.User_Current_Vehicle() : 0;
  int index = equipped;
  // An index outside the list falls back to the first model. This comes before the comparison with
  // shown, so the log line for a missing model does not repeat each frame.
  if (index < 0 || index >= static_cast<int>(vehicles.size())) index = 0;
  if (index == shown) return;
  if (index != equipped)
    engine::Log("Rider stage: no model for vehicle " + std::to_string(equipped) + " among " +
                std::to_string(vehicles.size()) + "; showing the first");
  for (std::size_t i = 0; i < vehicles.size(); ++i)
    if (vehicles[i]) vehicles[i]->SetActive(static_cast<int>(i) == index);
  shown = index;
}

}  // namespace game
