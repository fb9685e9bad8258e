#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Turns its object's local rotation between two sets of Euler angles (degrees).
// The angles themselves are blended, so a `to` 360 degrees past `from` makes a full turn.
class TweenRotation final : public Tweener {
  FLUME_COMPONENT(TweenRotation)
 public:
  Vec3 from{0.0f};
  Vec3 to{0.0f};

  Vec3 value() const;
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }

 protected:
  void Apply(float eased) override;
};

}  // namespace engine
