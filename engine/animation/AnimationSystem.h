#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RefList.h"

namespace engine {

class Animator;
class Animation;

// Steps every enabled animator and clip player on an active object once per
// frame, after LateUpdate, and runs each animator's IK pass right after its step.
// Unwatched (headless), an animator without a HumanoidPose skips its IK pass: what
// the pass records only poses bones and the picture, so OnAnimatorIK handlers only
// record goals.
class AnimationSystem final : public System {
 public:
  // Tweens (which move objects the animators may read) run before 100.
  int Priority() const override { return 100; }
  void OnLateUpdate(float dt, float unscaledDt) override;

  void Register(Animator* animator);
  void Unregister(Animator* animator);
  void Register(Animation* animation);
  void Unregister(Animation* animation);

 private:
  static bool HasPose(Animator& a);
  WalkedList<Animator> animators_;
  WalkedList<Animation> animations_;
};

}  // namespace engine
