#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidPose.h"

namespace engine {

namespace {
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
  if (std::none_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; }))
    list.emplace_back(item);
}
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const Ref<T>& r) { return !r || r.get() == item; }),
             list.end());
}
}  // namespace

void AnimationSystem::Register(Animator* animator) { Add(animators_, animator); }
void AnimationSystem::Unregister(Animator* animator) { Remove(animators_, animator); }
void AnimationSystem::Register(Animation* animation) { Add(animations_, animation); }
void AnimationSystem::Unregister(Animation* animation) { Remove(animations_, animation); }

void AnimationSystem::OnLateUpdate(float dt, float unscaledDt) {
  // Copies: events and IK handlers may create or remove animated objects.
  const std::vector<Ref<Animator>> animators = animators_;
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    if (!a->IsActiveAndEnabled()) continue;
    a->RunIKPass();
    // The rider's bones follow the goals the pass just set.
    for (HumanoidPose* pose : a->gameObject()->GetComponents<HumanoidPose>())
      if (pose->IsActiveAndEnabled()) pose->ApplyPose(*a);
  }
  const std::vector<Ref<Animation>> animations = animations_;
  for (const Ref<Animation>& ref : animations) {
    Animation* a = ref.get();
    if (a && a->IsActiveAndEnabled()) a->Tick(dt);
  }
  Remove<Animator>(animators_, nullptr);
  Remove<Animation>(animations_, nullptr);
}

}  // namespace engine
