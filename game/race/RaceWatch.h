#pragma once

#include <string>

namespace game {

// How a race ended, as the game itself shows it.
enum class RaceEnd { Running, Completed, Crashed, FuelEmpty, TimeUp, StuntsMissing };

// "completed", "crashed", "fuel_empty", "time_up", "stunts_missing"; "running" while it goes on.
std::string RaceEndName(RaceEnd end);

// Reads the state of the race scene's controller and panels each frame and
// says when the race is over. The notices that come before a failure panel
// (time up, missing stunts) are remembered, so the panel is read right.
class RaceWatch {
 public:
  // Call after every frame.
  RaceEnd Observe();
  RaceEnd last() const { return last_; }

 private:
  bool timeUpSeen_ = false;
  bool stuntsMissingSeen_ = false;
  RaceEnd last_ = RaceEnd::Running;
};

}  // namespace game
