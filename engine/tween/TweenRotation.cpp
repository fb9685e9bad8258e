/*
 * Blends Euler angles one by one and writes them as a single local rotation, if there is a
 * Transform.
 */
#include "engine/tween/TweenRotation.h"

#include <glm/common.hpp>

namespace engine {

Vec3 TweenRotation::value() const {
  Transform* t = transform();
  return t ? t->localEulerAngles() : from;
}

void TweenRotation::Apply(float eased) {
  if (Transform* t = transform()) t->SetLocalRotation(EulerDegrees(glm::mix(from, to, eased)));
}

}  // namespace engine
