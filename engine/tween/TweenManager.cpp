/*
 * Keeps a list of tween jobs and steps them in the late update, after the tween components. The
 * starting calls pack reading and writing of the target into begin and apply closures, and Add
 * checks, numbers and queues the job. The handle they return holds just the id, so its setters
 * look the job up again. Step advances delay, clock and loops; Complete applies the final value
 * and calls onComplete. Stopped jobs are only marked done and leave the list at the end of
 * OnLateUpdate, which keeps indices stable during the walk.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <memory>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine {

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* j = TweenManager::Get().FindJob(id_)) j->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* j = TweenManager::Get().FindJob(id_)) j->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool on) {
  if (auto* j = TweenManager::Get().FindJob(id_)) j->ignoreTimeScale = on;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto* j = TweenManager::Get().FindJob(id_)) {
    // Zero plays are taken as one. A negative count never satisfies the `loops > 0` test in Step
    // and so repeats without end.
    j->loops = count == 0 ? 1 : count;
    j->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto* j = TweenManager::Get().FindJob(id_)) j->onComplete = std::move(fn);
  return *this;
}
void TweenHandle::Kill(bool complete) {
  auto& m = TweenManager::Get();
  if (auto* j = m.FindJob(id_)) {
    if (complete) m.Complete(*j);
    j->done = true;
  }
}
bool TweenHandle::IsActive() const { return TweenManager::Get().FindJob(id_) != nullptr; }

// ---------------------------------------------------------------- starting tweens

TweenHandle TweenManager::Add(Job job, Object* target, const char* call) {
  if (target == nullptr && job.hasTarget) {
    LogError(std::string("Tween.") + call + ": no target; nothing to tween");
    // The empty handle carries id 0, which no job has because numbering starts at 1.
    return {};
  }
  if (!std::isfinite(job.duration) || job.duration < 0.0f) {
    LogError(std::string("Tween.") + call + ": duration must be 0 or more; using 0");
    job.duration = 0.0f;
  }
  job.id = nextId_++;
  if (target) {
    job.target = target;
    // Remembering the GameObject lets Kill and IsTweening match it as well as the component.
    // Targets that are not components leave owner empty and match by themselves only.
    if (auto* c = dynamic_cast<Component*>(target)) job.owner = c->gameObject();
  }
  jobs_.push_back(std::move(job));
  return TweenHandle(jobs_.back().id);
}

// The pointer holds only until jobs_ grows or is purged, so look it up anew for each use. Done
// jobs count as gone even while still in the list.
TweenManager::Job* TweenManager::FindJob(std::uint64_t id) {
  for (auto& j : jobs_)
    if (j.id == id && !j.done) return &j;
  return nullptr;
}

namespace {

// Builds a job that blends a value of type V from where the target stands to `to`.
template <class T, class V>
std::pair<std::function<void()>, std::function<void(float)>> Blend(T* target, V to,
                                                                   std::function<V(T&)> get,
                                                                   std::function<void(T&, V)> set) {
  // begin and apply are separate closures, so they share the start value through a shared_ptr:
  // begin fills it once the delay is over and apply reads it on later steps. From 2 to 10, k =
  // 0.25 sets 4. If the target is gone, both do nothing.
  Ref<T> ref(target);
  auto from = std::make_shared<V>();
  auto begin = [ref, from, get] {
    if (T* t = ref.get()) *from = get(*t);
  };
  auto apply = [ref, from, to, set](float k) {
    if (T* t = ref.get()) set(*t, glm::mix(*from, to, k));
  };
  return {begin, apply};
}

}  // namespace

TweenHandle TweenManager::Value(Slider* slider, float to, float duration) {
  Job j;
  // Marks the target as required: Add refuses a null one, and Step ends the job once it is
  // destroyed.
  j.hasTarget = true;
  j.duration = duration;
  std::tie(j.begin, j.apply) = Blend<Slider, float>(
      slider, to, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); });
  return Add(std::move(j), slider, "Value");
}

TweenHandle TweenManager::Alpha(CanvasGroup* group, float to, float duration) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  std::tie(j.begin, j.apply) = Blend<CanvasGroup, float>(
      group, to, [](CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, float v) { g.SetAlpha(v); });
  return Add(std::move(j), group, "Alpha");
}

TweenHandle TweenManager::Alpha(Graphic* graphic, float to, float duration) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  std::tie(j.begin, j.apply) = Blend<Graphic, float>(
      graphic, to, [](Graphic& g) { return g.color.a; },
      [](Graphic& g, float v) { g.color.a = v; });
  return Add(std::move(j), graphic, "Alpha");
}

TweenHandle TweenManager::Move(Transform* t, Vec3 to, float duration) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  std::tie(j.begin, j.apply) = Blend<Transform, Vec3>(
      t, to, [](Transform& x) { return x.position(); },
      [](Transform& x, Vec3 v) { x.SetPosition(v); });
  return Add(std::move(j), t, "Move");
}

TweenHandle TweenManager::MoveLocal(Transform* t, Vec3 to, float duration) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  std::tie(j.begin, j.apply) = Blend<Transform, Vec3>(
      t, to, [](Transform& x) { return x.localPosition(); },
      [](Transform& x, Vec3 v) { x.SetLocalPosition(v); });
  return Add(std::move(j), t, "MoveLocal");
}

TweenHandle TweenManager::Rotate(Transform* t, Vec3 to, float duration) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  // The three angles are blended as plain numbers with no search for the shorter way: a start read
  // as 350 with a goal of 10 turns back through 180.
  std::tie(j.begin, j.apply) = Blend<Transform, Vec3>(
      t, to, [](Transform& x) { return x.localEulerAngles(); },
      [](Transform& x, Vec3 v) { x.SetLocalEulerAngles(v); });
  return Add(std::move(j), t, "Rotate");
}

TweenHandle TweenManager::Scale(Transform* t, Vec3 to, float duration) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  std::tie(j.begin, j.apply) = Blend<Transform, Vec3>(
      t, to, [](Transform& x) { return x.localScale(); },
      [](Transform& x, Vec3 v) { x.SetLocalScale(v); });
  return Add(std::move(j), t, "Scale");
}

TweenHandle TweenManager::PunchScale(Transform* t, Vec3 punch, float duration, int vibrato,
                                     float elasticity) {
  return Punch(t, punch, duration, vibrato, elasticity, true);
}

TweenHandle TweenManager::PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato,
                                        float elasticity) {
  return Punch(t, punch, duration, vibrato, elasticity, false);
}

TweenHandle TweenManager::Punch(Transform* t, Vec3 punch, float duration, int vibrato,
                                float elasticity, bool scale) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  Ref<Transform> ref(t);
  auto start = std::make_shared<Vec3>();
  // Each swing is half a sine wave, odd ones towards the punch and even ones away from it. With
  // vibrato 2, elasticity 0.5 and a punch of 10, k = 0.25 gives 1 * 0.75 * 10 = 7.5 and k = 0.75
  // gives -0.5 * 0.25 * 10 = -1.25.
  float swings = static_cast<float>(std::max(1, vibrato));
  float back = std::clamp(elasticity, 0.0f, 1.0f);
  j.begin = [ref, start, scale] {
    if (Transform* x = ref.get()) *start = scale ? x->localScale() : x->localPosition();
  };
  j.apply = [ref, start, punch, swings, back, scale](float k) {
    Transform* x = ref.get();
    if (!x) return;
    // A decaying swing: out to the punch, back past the start by `back` of it, ...
    float s = std::sin(std::numbers::pi_v<float> * swings * k);
    if (s < 0.0f) s *= back;
    Vec3 v = *start + punch * (s * (1.0f - k));
    // Eases that overshoot pass k above 1, where the fading factor turns negative; the object
    // rests at its start instead.
    if (k >= 1.0f) v = *start;
    scale ? x->SetLocalScale(v) : x->SetLocalPosition(v);
  };
  return Add(std::move(j), t, scale ? "PunchScale" : "PunchPosition");
}

TweenHandle TweenManager::ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato) {
  return Shake(t, duration, strength, vibrato, false);
}

TweenHandle TweenManager::ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato) {
  return Shake(t, duration, strength, vibrato, true);
}

TweenHandle TweenManager::Shake(Transform* t, float duration, Vec3 strength, int vibrato,
                                bool rotation) {
  Job j;
  j.hasTarget = true;
  j.duration = duration;
  Ref<Transform> ref(t);
  struct State {
    Vec3 start{0.0f};
    Vec3 offset{0.0f};
    int step = -1;
  };
  auto st = std::make_shared<State>();
  int shakes = std::max(1, vibrato);
  j.begin = [ref, st, rotation] {
    if (Transform* x = ref.get()) st->start = rotation ? x->localEulerAngles() : x->localPosition();
  };
  j.apply = [ref, st, strength, shakes, rotation](float k) {
    Transform* x = ref.get();
    if (!x) return;
    // Progress is cut into `shakes` slices, with one random offset drawn per slice. With vibrato
    // 10, k = 0.37 falls in step 3 and scales that step's offset by 0.63. The initial step of -1
    // makes the first call draw one.
    int step = std::min(shakes, static_cast<int>(k * shakes));
    if (step != st->step) {
      st->step = step;
      st->offset =
          Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)) *
          strength;
    }
    Vec3 v = k >= 1.0f ? st->start : st->start + st->offset * (1.0f - k);
    rotation ? x->SetLocalEulerAngles(v) : x->SetLocalPosition(v);
  };
  return Add(std::move(j), t, rotation ? "ShakeRotation" : "ShakePosition");
}

TweenHandle TweenManager::Value(float from, float to, float duration,
                                std::function<void(float)> onUpdate, Object* owner) {
  if (!onUpdate) {
    LogError("Tween.Value: no update function; nothing to tween");
    return {};
  }
  Job j;
  // Without an owner the job runs until it finishes or is killed through its handle, as Kill
  // ignores a null target. No begin is needed because the start value is given.
  j.hasTarget = owner != nullptr;
  j.duration = duration;
  j.apply = [from, to, onUpdate](float k) { onUpdate(from + (to - from) * k); };
  return Add(std::move(j), owner, "Value");
}

// ---------------------------------------------------------------- stopping

int TweenManager::Kill(const Object* target, bool complete) {
  // A null would otherwise match the jobs that have no target or owner.
  if (!target) return 0;
  int n = 0;
  for (auto& j : jobs_) {
    if (j.done || (j.target.get() != target && j.owner.get() != target)) continue;
    if (complete) Complete(j);
    j.done = true;
    ++n;
  }
  return n;
}

bool TweenManager::IsTweening(const Object* target) const {
  for (const auto& j : jobs_)
    if (!j.done && target && (j.target.get() == target || j.owner.get() == target)) return true;
  return false;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return !j.done; }));
}

void TweenManager::Complete(Job& job) {
  // A job completed during its delay has not read its start value yet, and punches, shakes and
  // even Yoyo counts end on that value.
  if (!job.begun && job.begin) job.begin();
  job.begun = true;
  // An even number of Yoyo plays ends on a backward one, so 2 plays finish at the start value and
  // 3 at the goal. An endless tween that is completed lands on the goal.
  bool reversed = job.loopType == LoopType::Yoyo && job.loops > 0 && job.loops % 2 == 0;
  if (job.apply) job.apply(reversed ? 0.0f : 1.0f);
  // Set before the callback runs, because a callback that grows the list can move the jobs and
  // leave `job` dangling.
  job.done = true;
  if (job.onComplete) {
    auto fn = job.onComplete;  // the callback may start tweens and grow the list
    fn();
  }
}

// ---------------------------------------------------------------- the frame

void TweenManager::Register(Tweener* t) {
  for (const auto& r : tweeners_.list)
    if (r.get() == t) return;
  tweeners_.Change();
  tweeners_.list.push_back(Ref<Tweener>(t));
}

void TweenManager::Unregister(Tweener* t) {
  tweeners_.Change();
  std::erase_if(tweeners_.list, [t](const Ref<Tweener>& r) { return r.get() == t || !r; });
}

// Returns true when the job has finished.
bool TweenManager::Step(Job& job, float dt, float unscaledDt) {
  if (job.hasTarget && !job.target) return true;  // target destroyed
  float t = job.ignoreTimeScale ? unscaledDt : dt;
  // A frame without time leaves the job untouched, so even a zero-duration tween waits while its
  // clock stands still.
  if (t <= 0.0f) return false;
  if (job.delay > 0.0f) {
    job.delay -= t;
    if (job.delay > 0.0f) return false;
    // The part of the frame left after the delay counts towards the movement: delay 0.1 and a
    // frame of 0.25 give 0.15.
    t = -job.delay;
    job.delay = 0.0f;
  }
  if (!job.begun) {
    job.begun = true;
    if (job.begin) job.begin();
  }
  job.elapsed += t;
  // Frame times summed in floats fall a hair short of round durations.
  const float slack = job.duration * 1e-5f;
  // One long frame may finish several plays: at duration 0.5, elapsed 1.2 counts two and leaves
  // 0.2. The slack can end a play slightly early, so the remainder is held at 0 or more. The final
  // value is left to Complete.
  while (job.duration > 0.0f && job.elapsed >= job.duration - slack) {
    ++job.loopsDone;
    if (job.loops > 0 && job.loopsDone >= job.loops) return true;
    job.elapsed = std::max(0.0f, job.elapsed - job.duration);
  }
  // A zero duration finishes at once, even with endless loops, and must not reach the division
  // below.
  if (job.duration <= 0.0f) return true;
  float k = job.elapsed / job.duration;
  // Flipped before easing, so the way back retraces the same curve: a quarter into a backward
  // InQuad play, k is 0.75 and the value 0.5625.
  if (job.loopType == LoopType::Yoyo && job.loopsDone % 2 == 1) k = 1.0f - k;
  if (job.apply) job.apply(EaseValue(job.ease, k));
  return false;
}

void TweenManager::OnLateUpdate(float dt, float unscaledDt) {
  // Tween components first, then calls; finishing may disable others, so the walk goes
  // over the list as it began.
  tweeners_.Walk([&](Tweener& t) {
    if (t.IsActiveAndEnabled()) t.Advance(dt, unscaledDt);
  });

  // Taken before the loop, so jobs added by callbacks during it wait for the next frame.
  std::size_t n = jobs_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (jobs_[i].done) continue;
    // A job whose target was destroyed is dropped without Complete, so its onComplete is not
    // called.
    bool targetGone = jobs_[i].hasTarget && !jobs_[i].target;
    if (!Step(jobs_[i], dt, unscaledDt)) continue;
    if (targetGone)
      jobs_[i].done = true;
    else
      Complete(jobs_[i]);  // may append to jobs_, so index again afterwards
  }
  std::erase_if(jobs_, [](const Job& j) { return j.done; });
}

}  // namespace engine
