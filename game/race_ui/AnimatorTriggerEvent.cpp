/*
 * Applies a trigger's effect to an animator once the tag matches. Apply does not look the animator
 * up itself, so FindAnimator must run first unless the reference is already set.
 */
#include "game/race_ui/AnimatorTriggerEvent.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace game {

void AnimatorTriggerEvent::FindAnimator() {
  if (animator || !getAnimatorByGOName) return;
  if (engine::GameObject* g = engine::Engine::Get().Find(animatorGOName))
    animator = g->GetComponent<engine::Animator>();
}

bool AnimatorTriggerEvent::Apply(const std::string& tag) {
  if (!useThisTriggerEvent || !animator) return false;
  if (std::find(activatorTags.begin(), activatorTags.end(), tag) == activatorTags.end())
    return false;
  engine::Animator* a = animator.get();
  // The list index is the layer: {"", "Near"} fades layer 0 to the null state over 0.1 and plays
  // "Near" on layer 1.
  for (std::size_t layer = 0; layer < stateNamesByLayer.size(); ++layer) {
    const std::string& state = stateNamesByLayer[layer];
    if (state.empty())
      a->CrossFade(engine::Animator::kNullState, 0.1f, static_cast<int>(layer));
    else
      a->Play(state, static_cast<int>(layer));
  }
  for (const auto& [name, value] : setBool) a->SetBool(name, value);
  for (const auto& [name, value] : setInt) a->SetInteger(name, value);
  for (const auto& [name, value] : setFloat) a->SetFloat(name, value);
  for (const TriggerState& t : setTrigger) {
    if (t.state)
      a->SetTrigger(t.name);
    else
      a->ResetTrigger(t.name);
  }
  // True means the record was accepted, even if its lists were empty.
  return true;
}

}  // namespace game
