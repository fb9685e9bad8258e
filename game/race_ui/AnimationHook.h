#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Targets for a rider model's animation events: the jump has played, a splash, back to idle.
class AnimationHook final : public engine::Behaviour {
  FLUME_COMPONENT(AnimationHook)
 public:
  engine::Ref<engine::GameObject> SplashParticle;

  void Awake() override;
  void PlayAfterJump();
  void EnablePartcile();
  void PlayIdle();
};

}  // namespace game
