#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
constexpr float kSlack = 1e-5f;
}  // namespace

void Tweener::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  delayLeft_ = delay;
  if (!IsEnabled()) SetEnabled(true);
}

void Tweener::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0.0f : 1.0f;
  Sample(factor_);
}

void Tweener::Sample(float factor) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  Apply(EaseValue(ease, factor_));
}

void Tweener::OnEnable() {
  delayLeft_ = delay;
  TweenManager::Get().Register(this);
}

void Tweener::OnDisable() {
  if (TweenManager* m = Engine::Get().FindSystem<TweenManager>()) m->Unregister(this);
}

void Tweener::Advance(float dt, float unscaledDt) {
  float t = ignoreTimeScale ? unscaledDt : dt;
  if (t <= 0.0f) return;
  if (delayLeft_ > 0.0f) {
    delayLeft_ -= t;
    if (delayLeft_ > 0.0f) return;
    t = -delayLeft_;  // the part of this frame after the delay ran out
    delayLeft_ = 0.0f;
  }
  float step = duration > 0.0f ? t / duration : 1.0f;
  float f = factor_ + step * static_cast<float>(direction_);
  switch (style) {
    case Style::Once:
      // Frame times summed in floats fall a hair short of round durations.
      if ((direction_ > 0 && f >= 1.0f - kSlack) || (direction_ < 0 && f <= kSlack)) {
        factor_ = direction_ > 0 ? 1.0f : 0.0f;
        Finish();
        return;
      }
      break;
    case Style::Loop:
      f -= std::floor(f);
      break;
    case Style::PingPong:
      // Fold the overshoot back as many times as it went past an end.
      while (f > 1.0f || f < 0.0f) {
        if (f > 1.0f) {
          f = 2.0f - f;
          direction_ = -1;
        } else {
          f = -f;
          direction_ = 1;
        }
      }
      break;
  }
  Sample(f);
}

void Tweener::Finish() {
  Sample(factor_);
  SetEnabled(false);
  onFinished.Invoke();
}

}  // namespace engine
