#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace game {

// What a trigger does to an animation controller when a tagged object enters or
// leaves it: states to play per layer and parameters to set.
struct AnimatorTriggerEvent {
  struct TriggerState {
    std::string name;
    bool state = true;
  };

  bool useThisTriggerEvent = false;
  engine::Ref<engine::Animator> animator;
  bool getAnimatorByGOName = true;
  // The race's shot-choosing camera rig.
  std::string animatorGOName = "CameraRig";
  std::vector<std::string> activatorTags;
  std::vector<std::string> stateNamesByLayer;
  std::vector<std::pair<std::string, bool>> setBool;
  std::vector<std::pair<std::string, int>> setInt;
  std::vector<std::pair<std::string, float>> setFloat;
  std::vector<TriggerState> setTrigger;

  // Looks the controller up by object name when it is not set.
  void FindAnimator();
  // Applies the record when it is in use and the tag is one of its activators.
  bool Apply(const std::string& tag);
};

}  // namespace game
