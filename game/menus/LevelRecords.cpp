/*
 * Fills the level selection with the player's results. Start reads the three unlock counters and
 * passes them to Show with the economy; Show then walks the sets, updating each button and adding
 * up the stars. Record lists, counters and button sets are matched by position alone, so all three
 * must keep the same order.
 */
#include "game/menus/LevelRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/progress/PrefKeys.h"

namespace game {

namespace {

// The records of one set, whatever its record type.
template <class Record>
std::vector<const GameEconomy::LevelDetails*> Records(const std::vector<Record>& list) {
  std::vector<const GameEconomy::LevelDetails*> out;
  // These point into the economy's own list, so they hold only while that list is not resized;
  // Show uses them within a single call.
  for (const Record& r : list) out.push_back(&r);
  return out;
}

void ShowButton(LevelRecords::ButtonRecord& b, const GameEconomy::LevelDetails* record, bool open) {
  const bool shown = record && open && record->completed;
  if (b.root) b.root->SetActive(shown);
  // A hidden button keeps its old stars and time, since they go out of sight with the root.
  if (!shown) return;
  // The clamp keeps a stored count outside 0 to 3 from distorting the display; 2 lights the first
  // two stars and turns the third off.
  const int stars = std::clamp(record->most_Stars, 0, 3);
  for (int i = 0; i < 3; ++i)
    if (b.stars[static_cast<std::size_t>(i)])
      b.stars[static_cast<std::size_t>(i)]->SetActive(i < stars);
  if (b.time) b.time->text = LevelRecords::TimeText(record->best_time);
}

}  // namespace

// Negative, infinite and NaN times are all written as "0:00.00".
std::string LevelRecords::TimeText(float seconds) {
  // Hundredths, rounded once, so 59.996 s reads "1:00.00" and not "0:60.00".
  const long long hundredths = std::llround(
      std::max(0.0, static_cast<double>(std::isfinite(seconds) ? seconds : 0.0f)) * 100.0);
  char buf[32];
  // A minute is 6000 hundredths: 125.5 s is 12550, which gives 2 minutes, 125 % 60 = 5 seconds and
  // 50 hundredths, "2:05.50".
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return buf;
}

std::string LevelRecords::TotalText(int won, int possible) {
  return std::to_string(won) + "/" + std::to_string(possible);
}

void LevelRecords::Start() {
  const GameEconomy* eco = Economy();
  if (!eco) return;
  using engine::Prefs;
  Show(*eco, {Prefs::GetInt(PrefKeys::LevelsUnlocked, PrefDefaults::LevelsUnlocked),
              Prefs::GetInt(PrefKeys::ChallangeUnlocked, PrefDefaults::ChallangeUnlocked),
              Prefs::GetInt(PrefKeys::MultiplayerUnlocked, PrefDefaults::MultiplayerUnlocked)});
}

void LevelRecords::Show(const GameEconomy& eco, const std::array<int, 3>& unlocked) {
  const std::vector<const GameEconomy::LevelDetails*> lists[3] = {
      Records(eco.level_details), Records(eco.level_detailsChallange),
      Records(eco.level_detailsMultiplayer)};
  for (std::size_t s = 0; s < 3; ++s) {
    SetRecords& set = sets[s];
    const auto& records = lists[s];
    for (std::size_t i = 0; i < set.buttons.size(); ++i) {
      // A counter of 5 opens indices 0 to 4. A button beyond the end of the records gets null and
      // stays hidden.
      const bool open = static_cast<int>(i) < unlocked[s];
      ShowButton(set.buttons[i], i < records.size() ? records[i] : nullptr, open);
    }
    // The total counts every completed record, even one above the unlock counter or without a
    // button.
    int won = 0;
    for (const auto* r : records)
      if (r->completed) won += std::clamp(r->most_Stars, 0, 3);
    const std::string total = TotalText(won, 3 * static_cast<int>(records.size()));
    if (set.rowTotal) set.rowTotal->text = total;
    if (set.tileTotal) set.tileTotal->text = total;
  }
}

}  // namespace game
