#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RefList.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Slider;
class Tweener;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// A running tween started by a TweenManager call. Setters chain and act on a tween
// that has not finished; on a finished or killed tween they do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetIgnoreTimeScale(bool on = true);
  // `count` plays in all (-1 for ever); Yoyo runs every second play backwards.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& OnComplete(std::function<void()> fn);
  // Stops where it stands; with `complete`, jumps to the end and calls OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const;
  std::uint64_t id() const { return id_; }

 private:
  friend class TweenManager;
  explicit TweenHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// Runs tweens on any target after LateUpdate, and steps the tween components.
// Every tween takes its start value from the target when it begins moving (after
// its delay), so a tween started over a running one continues from where that one
// stands. A tween whose target is destroyed ends quietly.
class TweenManager final : public System {
 public:
  static TweenManager& Get() { return Engine::Get().GetSystem<TweenManager>(); }

  int Priority() const override { return -100; }  // before animators and the IK pass

  TweenHandle Value(Slider* slider, float to, float duration);
  TweenHandle Alpha(CanvasGroup* group, float to, float duration);
  TweenHandle Alpha(Graphic* graphic, float to, float duration);
  TweenHandle Move(Transform* t, Vec3 worldTo, float duration);
  TweenHandle MoveLocal(Transform* t, Vec3 localTo, float duration);
  // Local Euler angles in degrees, blended as angles (so 360 more is a full turn).
  TweenHandle Rotate(Transform* t, Vec3 localEulerTo, float duration);
  TweenHandle Scale(Transform* t, Vec3 localTo, float duration);
  // Out by `punch` and back with `vibrato` swings; `elasticity` 0..1 is how far each
  // swing goes past the start on the way back. Ends exactly at the start.
  TweenHandle PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
  TweenHandle PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
  // Random offsets up to `strength` (local position, or degrees) that die down
  // `vibrato` times over the duration. Ends exactly at the start.
  TweenHandle ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10);
  TweenHandle ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10);
  // A plain number; `owner` (optional) ends the tween when destroyed and is what Kill matches.
  TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate,
                    Object* owner = nullptr);

  // Stops every tween on the target (or, for a GameObject, on any of its components)
  // where it stands. Returns how many stopped.
  int Kill(const Object* target, bool complete = false);
  bool IsTweening(const Object* target) const;
  int ActiveCount() const;

  // Tween components register while enabled.
  void Register(Tweener* t);
  void Unregister(Tweener* t);

  void OnLateUpdate(float dt, float unscaledDt) override;

 private:
  friend class TweenHandle;
  struct Job {
    std::uint64_t id = 0;
    Ref<Object> target;
    Ref<GameObject> owner;
    bool hasTarget = false;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool begun = false;
    bool done = false;
    std::function<void()> begin;       // captures the start value
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
  };
  TweenHandle Add(Job job, Object* target, const char* call);
  Job* FindJob(std::uint64_t id);
  bool Step(Job& job, float dt, float unscaledDt);
  void Complete(Job& job);
  TweenHandle Punch(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity,
                    bool scale);
  TweenHandle Shake(Transform* t, float duration, Vec3 strength, int vibrato, bool rotation);

  std::vector<Job> jobs_;
  WalkedList<Tweener> tweeners_;
  std::uint64_t nextId_ = 1;
};

inline TweenManager& Tweens() { return TweenManager::Get(); }

}  // namespace engine
