/*
 * Chooses the label's text on enable; without an economy manager the preference store alone
 * decides, and without a label nothing happens.
 */
#include "game/progress/SavedStateLine.h"

#include "engine/platform/Prefs.h"
#include "game/progress/EconomyManager.h"

namespace game {

void SavedStateLine::OnEnable() {
  engine::Text* text = label.get();
  if (!text) return;
  const EconomyManager* manager = EconomyManager::instance.get();
  const bool saved = (!manager || manager->ProgressOnDisk()) && engine::Prefs::OnDisk();
  text->text = saved ? kSaved : kNotSaved;
}

}  // namespace game
