#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class IK_Snap_new;
class PlayerMove;
class VehicleSettings_Gameplay;

// Sets up the chosen rider on the chosen vehicle body, and settles the two ends
// of a race seen from the vehicle: the crash and the arrival at the finish.
class PlayerScript final : public engine::Behaviour {
  FLUME_COMPONENT(PlayerScript)
 public:
  struct Character {
    engine::Ref<IK_Snap_new> characterIKSnap;
  };

  engine::Ref<PlayerMove> MainPlayer;
  int activeCharacter = 0;
  int activeVehicle = 0;
  // In the economy data's character and vehicle orders.
  std::vector<Character> characters;
  std::vector<engine::Ref<VehicleSettings_Gameplay>> vehiclesSettings;
  std::vector<engine::Ref<engine::GameObject>> VehiclePositions;
  std::vector<engine::Ref<engine::GameObject>> CharcterObjects;

  void SetupCharacter();
  void SetupVehicle();
  // Once per crash: the ragdoll, then the restart offer, the revive offer or the trial's end.
  void OnCrashed();
  // At the finish line outside trials: completion, or the challenge's flip check.
  void OnFinishLineReached();
  // Whether the flips done meet a challenge level's requirements; the tallies
  // count 200 points per flip, the requirements count flips.
  static bool MeetsStuntRequirements(int frontflipScore, int backflipScore, int requiredFront,
                                     int requiredBack);

  void Awake() override;
  void Start() override;

 private:
  IK_Snap_new* CharacterAt(int index) const;
  VehicleSettings_Gameplay* VehicleAt(int index) const;
};

}  // namespace game
