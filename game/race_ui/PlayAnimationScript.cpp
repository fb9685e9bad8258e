#include "game/race_ui/PlayAnimationScript.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

namespace game {

void PlayAnimationScript::Awake() {
  Expose("PlayAnimationEndEvents", &PlayAnimationScript::PlayAnimationEndEvents);
}

void PlayAnimationScript::OnEnable() {
  animator = GetComponent<engine::Animator>();
  if (!animator) animation = GetComponent<engine::Animation>();
  if (animator) {
    // Only the exact word picks at random; any other text is a state's name.
    if (stateName == "Random")
      animator->Play("Anim" + std::to_string(engine::Random::Range(0, 4)));
    else
      animator->Play(stateName);
  } else if (animation) {
    animation->Play(stateName);
  }
}

void PlayAnimationScript::PlayAnimationEndEvents() {
  for (const auto& e : animationEndEvent)
    if (e) e();
}

}  // namespace game
