#include "game/race/RaceWatch.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/events/RaceEvents.h"
#include "game/progress/PrefKeys.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"

namespace game {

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
    case RaceEnd::TrialOver:
      return "trial_over";
  }
  return "running";
}

RaceEnd RaceWatch::Observe() {
  const GameManager* gm = GameManager::instance;
  const RaceEvents* hud = RaceEvents::Current();
  if (!gm || !hud) return last_ = RaceEnd::Running;
  if (!looked_) {
    // The trial keys go when the trial ends, so whether this is a trial is read once.
    looked_ = true;
    trialRace_ = IsTrialRace();
    fuel_ = engine::FindObjectOfType<FuelSystem>();
  }
  const RaceEvents::Screens shown = hud->Shown();
  if (shown.trialOver) return last_ = RaceEnd::TrialOver;
  if (fuel_ && fuel_->_fuel_finished && !gm->ended) return last_ = RaceEnd::FuelEmpty;
  if (trialRace_) return last_ = RaceEnd::Running;
  if (shown.timeUp) timeUpSeen_ = true;
  if (shown.stuntsMissing) stuntsMissingSeen_ = true;
  if (gm->ended && shown.completed) return last_ = RaceEnd::Completed;
  if (shown.failed) {
    if (timeUpSeen_) return last_ = RaceEnd::TimeUp;
    if (stuntsMissingSeen_) return last_ = RaceEnd::StuntsMissing;
    return last_ = RaceEnd::Crashed;
  }
  // Without a fuel component, only an empty tank would freeze a race that is
  // neither won, lost nor paused.
  const bool frozen = engine::Time::timeScale() == 0.0f;
  if (!fuel_ && frozen && !gm->ended && !shown.paused) return last_ = RaceEnd::FuelEmpty;
  return last_ = RaceEnd::Running;
}

}  // namespace game
