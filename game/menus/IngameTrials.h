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

  static inline engine::Ref<IngameTrials> Instance;
  engine::Ref<engine::GameObject> MMController;
  // Which kind of trial this component starts and which keys it removes.
  Trial TrialType = Trial::Character;
  int level_Trial = 0;

  IngameTrials();

  // The trial button: asks for a video for a trial of `TrialType`; a level trial's
  // level is the number its parent's parent is named by.
  void PlayTrial();
  // Granted after the video: the browsed rider or vehicle, or level `i`, for one race.
  void CharacterTrail();
  void VehicleTrial();
  void LevelTrial(int i);
  // Removes the trial keys of `TrialType` (all three for `All`).
  void DeleteTrialPref();
  // Logs the value of the first digit of the object's name.
  void abc(engine::GameObject* obj);

 private:
  // The level number in the name of this object's parent's parent, or 0.
  int LevelFromButton() const;
};

}  // namespace game
