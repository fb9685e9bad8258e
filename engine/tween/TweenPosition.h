#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Moves its object from `from` to `to` (local position, or world with `worldSpace`).
// On a UI object the local position is the offset added to its laid-out rectangle.
class TweenPosition final : public Tweener {
  FLUME_COMPONENT(TweenPosition)
 public:
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  bool worldSpace = false;

  Vec3 value() const;
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }

 protected:
  void Apply(float eased) override;
};

}  // namespace engine
