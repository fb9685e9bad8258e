#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// One-race trials of a locked rider, vehicle or level: the trial buttons ask for a
// video, the finished video grants the trial by writing its key, and the copies
// next to the menu controller and the race HUD remove the keys again.
class IngameTrials final : public engine::Behaviour {
  FLUME_COMPONENT(IngameTrials)
 public:
  enum class Trial { Character, Vehicle, Level, All };

  static inline IngameTrials* Instance = nullptr;
  engine::Ref<engine::GameObject> MMController;
  // Which kind of trial this component starts and which keys it removes.
  Trial TrialType = Trial::Character;
  int level_Trial = 0;

  // Removes the trial keys of `TrialType` (all three for `All`).
  void DeleteTrialPref();
  // Logs the value of the first digit of the object's name.
  void abc(engine::GameObject* obj);
};

}  // namespace game
