#include "app/RaceChoice.h"

#include "content/TrackOrders.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/LevelSets.h"
#include "game/menus/FrameHeights.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"

namespace app {

int SceneForMode(const std::string& mode) {
  const game::LevelSet* set = game::LevelSetNamed(mode);
  return (set ? *set : game::CareerSet()).scene;
}

int ModeTypeFor(const std::string& mode) {
  const game::LevelSet* set = game::LevelSetNamed(mode);
  return (set ? *set : game::CareerSet()).modeType;
}

bool CheckLevel(const Options& options, std::string& error) {
  if (!options.level) return true;
  const std::string mode = options.mode.value_or("career");
  const content::TrackOrders& orders = content::GameTrackOrders();
  const std::size_t levels = mode == "challenge" ? orders.challenge.size()
                             : mode == "third"   ? orders.third.size()
                                                 : orders.career.size();
  // No orders at all (tracks.json unreadable, said in the log): the race falls back to
  // the menu with its notice, as it would from the level selection.
  if (levels == 0 || static_cast<std::size_t>(*options.level) <= levels) return true;
  const std::string set = mode == "bonus" ? "career" : mode;
  error = "the " + set + " set has " + std::to_string(levels) + " levels; there is no level " +
          std::to_string(*options.level);
  return false;
}

int ApplyRaceChoice(const Options& options) {
  if (options.level) engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, *options.level);
  if (options.mode) {
    game::MainMenuController::modeType = ModeTypeFor(*options.mode);
    if (game::LevelSetNamed(*options.mode) == &game::BonusSet())
      game::GameManager::ForceBonusRace();
  }
  if (options.scene) return *options.scene;
  if (options.mode) return SceneForMode(*options.mode);
  if (options.level) return game::kCareerRaceScene;
  return game::kMenuScene;
}

void ApplyQuality(const Options& options) {
  const int level = options.quality.value_or(
      engine::Prefs::GetInt(game::PrefKeys::Graphics, game::PrefDefaults::GraphicsAtMenuStart()));
  engine::QualitySettings::SetQualityLevel(level);
  // The frame is drawn at the height the settings give this level, so a race opened
  // from the command line is drawn as one reached through the menu.
  if (const int height = game::FrameHeightFor(level); height > 0 && !options.sizeGiven)
    engine::Screen::SetRenderHeight(height);
  // What the command line sets holds for this run; the menu's settings do not override it.
  game::MainMenuController::qualityFixedForRun = options.quality.has_value();
  game::MainMenuController::frameHeightFixedForRun = options.sizeGiven;
}

}  // namespace app
