#include "game/race/RaceWatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"

namespace game {

namespace {
bool Shown(const engine::Ref<engine::GameObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}
}  // namespace

std::string RaceEndName(RaceEnd end) {
  switch (end) {
    case RaceEnd::Running:
      return "running";
    case RaceEnd::Completed:
      return "completed";
    case RaceEnd::Crashed:
      return "crashed";
    case RaceEnd::FuelEmpty:
      return "fuel_empty";
    case RaceEnd::TimeUp:
      return "time_up";
    case RaceEnd::StuntsMissing:
      return "stunts_missing";
  }
  return "running";
}

RaceEnd RaceWatch::Observe() {
  const GameManager* gm = GameManager::instance;
  const UIController* ui = UIController::instance;
  if (!gm || !ui) return last_ = RaceEnd::Running;
  if (Shown(ui->FailedTimesUp)) timeUpSeen_ = true;
  if (Shown(ui->failedStuntPanelOnComplete)) stuntsMissingSeen_ = true;
  if (gm->ended && Shown(ui->levelCompletePanel)) return last_ = RaceEnd::Completed;
  if (Shown(ui->LevelFailedPanel)) {
    if (timeUpSeen_) return last_ = RaceEnd::TimeUp;
    if (stuntsMissingSeen_) return last_ = RaceEnd::StuntsMissing;
    return last_ = RaceEnd::Crashed;
  }
  // Only an empty tank freezes a race that is neither won, lost nor paused.
  const bool frozen = engine::Time::timeScale() == 0.0f;
  if (frozen && !gm->ended && !Shown(ui->pausePanel)) return last_ = RaceEnd::FuelEmpty;
  return last_ = RaceEnd::Running;
}

}  // namespace game
