#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Scales its object's local scale from `from` to `to`.
class TweenScale final : public Tweener {
  FLUME_COMPONENT(TweenScale)
 public:
  Vec3 from{1.0f};
  Vec3 to{1.0f};

  Vec3 value() const;
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }

 protected:
  void Apply(float eased) override;
};

}  // namespace engine
