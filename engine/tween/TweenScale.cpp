/*
 * Blends local scale between two ends; without a Transform, value() falls back to `from` and Apply
 * does nothing.
 */
#include "engine/tween/TweenScale.h"

#include <glm/common.hpp>

namespace engine {

Vec3 TweenScale::value() const {
  Transform* t = transform();
  return t ? t->localScale() : from;
}

void TweenScale::Apply(float eased) {
  if (Transform* t = transform()) t->SetLocalScale(glm::mix(from, to, eased));
}

}  // namespace engine
