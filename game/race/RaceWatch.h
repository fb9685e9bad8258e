#pragma once

#include <string>

#include "engine/core/Object.h"

namespace game {

class FuelSystem;

// How a race ended, as the game itself shows it.
enum class RaceEnd { Running, Completed, Crashed, FuelEmpty, TimeUp, StuntsMissing, TrialOver };

// "completed", "crashed", "fuel_empty", "time_up", "stunts_missing", "trial_over"; "running"
// while it goes on.
std::string RaceEndName(RaceEnd end);

// Reads the state of the race scene's controller and panels each frame and
// says when the race is over. The notices that come before a failure panel
// (time up, missing stunts) are remembered, so the panel is read right. A trial
// race ends at its trial-over notice, whatever panel came before it.
class RaceWatch {
 public:
  // Call after every frame.
  RaceEnd Observe();
  RaceEnd last() const { return last_; }

 private:
  bool timeUpSeen_ = false;
  bool stuntsMissingSeen_ = false;
  bool trialRace_ = false;
  bool looked_ = false;
  engine::Ref<FuelSystem> fuel_;
  RaceEnd last_ = RaceEnd::Running;
};

}  // namespace game
