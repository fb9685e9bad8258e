#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// One vehicle body on the player's vehicle: its throttle strength, the grips,
// footrests, gaze point and seat for the male and the female rider models, and
// the extra parts that come on with it.
class VehicleSettings_Gameplay final : public engine::Behaviour {
  FLUME_COMPONENT(VehicleSettings_Gameplay)
 public:
  float speed = 55.0f;
  engine::Ref<engine::GameObject> leftHandIK, rightHandIK, leftFootIK, rightFootIK, headLookAt,
      mainbodyTransform;
  engine::Ref<engine::GameObject> leftHandIKFemale, rightHandIKFemale, leftFootIKFemale,
      rightFootIKFemale, headLookAtFemale, mainbodyTransformFemale;
  std::vector<engine::Ref<engine::GameObject>> objects;

  VehicleSettings_Gameplay();
  VehicleSettings_Gameplay(const VehicleSettings_Gameplay&) = default;

  // Loads `speed` from the economy record of the vehicle this race uses.
  void LoadSpeed();
  // The design-time command "SetFemaleIKs": takes the female anchors by name.
  void SetIKS();

  void Start() override;
};

}  // namespace game
