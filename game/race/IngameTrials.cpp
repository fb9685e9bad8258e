/*
 * Removes the stored keys that grant one-race trials, with TrialType choosing which, and offers a
 * helper that logs a digit from an object's name.
 */
#include "game/race/IngameTrials.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"

namespace game {

void IngameTrials::DeleteTrialPref() {
  auto remove = [](const char* key) {
    if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
  };
  if (TrialType == Trial::Character || TrialType == Trial::All) remove(PrefKeys::TrialCharacter);
  if (TrialType == Trial::Vehicle || TrialType == Trial::All) remove(PrefKeys::TrialVehicle);
  if (TrialType == Trial::Level || TrialType == Trial::All) remove(PrefKeys::TrialLevel);
}

void IngameTrials::abc(engine::GameObject* obj) {
  if (!obj) return;
  for (char c : obj->name()) {
    // The cast keeps isdigit defined for negative char values. "Bike27" logs 2; a name without
    // digits logs nothing.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      engine::Log(std::to_string(c - '0'));
      return;
    }
  }
}

}  // namespace game
