/*
 * Keeps the lists of registered animators and clip players and moves them on in late update. For
 * an animator the order matters: its step may run event handlers, its IK pass then records goals,
 * and only after that do the poses on the same object read them. Clip players follow once the
 * animators are done and run on scaled time.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidPose.h"

#include "engine/core/Engine.h"
#include "engine/core/RefList.h"

namespace engine {

void AnimationSystem::Register(Animator* animator) {
  animators_.Change();
  AddOnce(animators_.list, animator);
}
void AnimationSystem::Unregister(Animator* animator) {
  animators_.Change();
  RemoveAndPrune(animators_.list, animator);
}
void AnimationSystem::Register(Animation* animation) {
  animations_.Change();
  AddOnce(animations_.list, animation);
}
void AnimationSystem::Unregister(Animation* animation) {
  animations_.Change();
  RemoveAndPrune(animations_.list, animation);
}

bool AnimationSystem::HasPose(Animator& a) {
  // Looked up again only after some object's components changed.
  Animator::PoseLookup& seen = a.poseLookup_;
  const std::uint64_t now = GameObject::ComponentChanges();
  if (seen.valid && seen.at == now) return seen.found;
  seen.found = false;
  // A disabled pose counts as found too, so the remembered answer need not follow enabling;
  // OnLateUpdate tests that itself before it calls ApplyPose.
  for (const auto& c : a.gameObject()->components())
    if (ComponentAs<HumanoidPose>(c.get())) {
      seen.found = true;
      break;
    }
  seen.valid = true;
  seen.at = now;
  return seen.found;
}

void AnimationSystem::OnLateUpdate(float dt, float unscaledDt) {
  const bool watched = Engine::Get().Watched();
  animators_.Walk([&](Animator& a) {
    if (!a.IsActiveAndEnabled()) return;
    a.Tick(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    // Tick delivers animation events, and a handler may have disabled this animator or its object;
    // it then gets no IK pass this frame.
    if (!a.IsActiveAndEnabled()) return;
    // What the IK pass records poses bones (a HumanoidPose) and the picture: with
    // neither, nobody would read it.
    if (!watched && !HasPose(a)) return;
    a.RunIKPass();
    // The rider's bones follow the goals the pass just set.
    for (const auto& c : a.gameObject()->components()) {
      HumanoidPose* pose = ComponentAs<HumanoidPose>(c.get());
      if (pose && pose->IsActiveAndEnabled()) pose->ApplyPose(a);
    }
  });
  animations_.Walk([&](Animation& a) {
    if (a.IsActiveAndEnabled()) a.Tick(dt);
  });
  RemoveAndPrune<Animator>(animators_.list, nullptr);
  RemoveAndPrune<Animation>(animations_.list, nullptr);
}

}  // namespace engine
