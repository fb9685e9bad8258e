/*
 * Passes the tag of the collider that enters or leaves to the matching event, once Start has made
 * both find their animators.
 */
#include "game/race_ui/PlayAnimationByTrigger.h"

#include "engine/physics/Collider.h"

namespace game {

void PlayAnimationByTrigger::Start() {
  triggerEnterEvent.FindAnimator();
  triggerExitEvent.FindAnimator();
}

void PlayAnimationByTrigger::OnTriggerEnter(engine::Collider& other) {
  triggerEnterEvent.Apply(other.gameObject()->tag());
}

void PlayAnimationByTrigger::OnTriggerExit(engine::Collider& other) {
  triggerExitEvent.Apply(other.gameObject()->tag());
}

}  // namespace game
