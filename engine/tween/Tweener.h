#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Base of the tween components: animates one property of its object between a
// start (`from`) and an end (`to`) over `duration` seconds. An enabled tween plays;
// PlayForward and PlayReverse enable it and run towards the end or the start from
// wherever it stands. `Once` stops (and disables itself) at the end it runs to,
// `Loop` starts over, `PingPong` turns round at each end. The tween manager steps
// tweens after LateUpdate, in game time (stopped at time scale 0) or in real time.
class Tweener : public Behaviour {
 public:
  enum class Style { Once, Loop, PingPong };

  float duration = 1.0f;
  // Seconds to wait each time the tween is played or enabled before it moves.
  float delay = 0.0f;
  Style style = Style::Once;
  Ease ease = Ease::Linear;
  bool ignoreTimeScale = false;
  // Called when a Once tween reaches the end it was running to.
  UiEvent<> onFinished;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Back to the start of the current direction (0 forward, 1 reverse), applied at once.
  void ResetToBeginning();
  // Jumps to a point of the tween (0 start, 1 end) and applies it.
  void Sample(float factor);

  float tweenFactor() const { return factor_; }
  // +1 running forward, -1 in reverse.
  int direction() const { return direction_; }
  bool IsDelaying() const { return delayLeft_ > 0.0f; }

  // Called by the tween manager.
  void Advance(float dt, float unscaledDt);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Applies the eased progress (0 start, 1 end) to the property.
  virtual void Apply(float eased) = 0;

 private:
  void Finish();

  float factor_ = 0.0f;
  int direction_ = 1;
  float delayLeft_ = 0.0f;
};

}  // namespace engine
