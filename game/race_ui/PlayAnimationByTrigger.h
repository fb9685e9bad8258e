#pragma once

#include "engine/core/Behaviour.h"
#include "game/race_ui/AnimatorTriggerEvent.h"

namespace game {

// A course trigger that changes an animation controller (the race camera's shots)
// when a tagged object enters or leaves it.
class PlayAnimationByTrigger final : public engine::Behaviour {
  FLUME_COMPONENT(PlayAnimationByTrigger)
 public:
  AnimatorTriggerEvent triggerEnterEvent;
  AnimatorTriggerEvent triggerExitEvent;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
