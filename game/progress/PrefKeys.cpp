/*
 * Answers the preference questions that need code rather than a constant: two defaults worked out
 * at run time, whether a trial race is on, and whether music plays.
 */
#include "game/progress/PrefKeys.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"

namespace game::PrefDefaults {

int GraphicsAtMenuStart() { return engine::SystemInfo::systemMemorySize() > 2048 ? 1 : 0; }

std::string M_time() { return engine::DateTime::FromParts(2019, 6, 12, 18, 32, 0).ToString(); }

}  // namespace game::PrefDefaults

namespace game {

// Only the presence of a key counts, not its value, because 0 is a valid index for the first
// character or vehicle.
bool IsTrialRace() {
  return engine::Prefs::HasKey(PrefKeys::TrialCharacter) ||
         engine::Prefs::HasKey(PrefKeys::TrialVehicle) ||
         engine::Prefs::HasKey(PrefKeys::TrialLevel);
}

void DeleteTrialKeys() {
  for (const char* key : {PrefKeys::TrialCharacter, PrefKeys::TrialVehicle, PrefKeys::TrialLevel})
    if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
}

bool MusicOn() {
  std::string text = engine::Prefs::GetString(PrefKeys::Music, PrefDefaults::Music);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text != "false";
}

}  // namespace game
