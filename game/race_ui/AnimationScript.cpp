/*
 * Plays a named state on whichever animation component the object has; OnEnable must pick that
 * component before PlayState can have an effect.
 */
#include "game/race_ui/AnimationScript.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace game {

void AnimationScript::Awake() {
  Expose("selectanimationplay", &AnimationScript::selectanimationplay);
}

void AnimationScript::OnEnable() {
  animator = GetComponent<engine::Animator>();
  // The Animator wins when both exist, so the Animation is only a fallback.
  if (!animator) animation = GetComponent<engine::Animation>();
  PlayState(stateName);
}

void AnimationScript::selectanimationplay() { PlayState(selectedstatename); }

void AnimationScript::PlayState(const std::string& state) {
  if (animator)
    animator->Play(state);
  else if (animation)
    animation->Play(state);
}

}  // namespace game
