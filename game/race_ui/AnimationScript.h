#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Animation;
class Animator;
}  // namespace engine

namespace game {

// Plays `stateName` each time its object comes on, and `selectedstatename` on call.
class AnimationScript final : public engine::Behaviour {
  FLUME_COMPONENT(AnimationScript)
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Animation> animation;
  std::string stateName;
  std::string selectedstatename;

  void Awake() override;
  void OnEnable() override;
  void selectanimationplay();

 private:
  void PlayState(const std::string& state);
};

}  // namespace game
