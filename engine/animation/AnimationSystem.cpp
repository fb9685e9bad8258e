#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidPose.h"

#include "engine/core/Engine.h"
#include "engine/core/RefList.h"

namespace engine {

void AnimationSystem::Register(Animator* animator) { AddOnce(animators_, animator); }
void AnimationSystem::Unregister(Animator* animator) { RemoveAndPrune(animators_, animator); }
void AnimationSystem::Register(Animation* animation) { AddOnce(animations_, animation); }
void AnimationSystem::Unregister(Animation* animation) { RemoveAndPrune(animations_, animation); }

namespace {
bool HasPose(const Animator& a) {
  for (const auto& c : a.gameObject()->components())
    if (ComponentAs<HumanoidPose>(c.get())) return true;
  return false;
}
}  // namespace

void AnimationSystem::OnLateUpdate(float dt, float unscaledDt) {
  // Copies: events and IK handlers may create or remove animated objects.
  const std::vector<Ref<Animator>> animators = animators_;
  const bool watched = Engine::Get().Watched();
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    if (!a->IsActiveAndEnabled()) continue;
    // What the IK pass records poses bones (a HumanoidPose) and the picture: with
    // neither, nobody would read it.
    if (!watched && !HasPose(*a)) continue;
    a->RunIKPass();
    // The rider's bones follow the goals the pass just set.
    for (const auto& c : a->gameObject()->components()) {
      HumanoidPose* pose = ComponentAs<HumanoidPose>(c.get());
      if (pose && pose->IsActiveAndEnabled()) pose->ApplyPose(*a);
    }
  }
  const std::vector<Ref<Animation>> animations = animations_;
  for (const Ref<Animation>& ref : animations) {
    Animation* a = ref.get();
    if (a && a->IsActiveAndEnabled()) a->Tick(dt);
  }
  RemoveAndPrune<Animator>(animators_, nullptr);
  RemoveAndPrune<Animation>(animations_, nullptr);
}

}  // namespace engine
