#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Animation;
class Animator;
}  // namespace engine

namespace game {

// Plays a named state (or, for "Random", one of Anim0..Anim3) each time its object
// comes on; its end event calls whatever designers bound.
class PlayAnimationScript final : public engine::Behaviour {
  FLUME_COMPONENT(PlayAnimationScript)
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Animation> animation;
  std::string stateName;
  std::vector<std::function<void()>> animationEndEvent;

  void Awake() override;
  void OnEnable() override;
  void PlayAnimationEndEvents();
};

}  // namespace game
