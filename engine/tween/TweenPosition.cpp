/*
 * Blends a position between two ends and writes it to the Transform in world or local space;
 * without a Transform nothing is written.
 */
#include "engine/tween/TweenPosition.h"

#include <glm/common.hpp>

namespace engine {

Vec3 TweenPosition::value() const {
  Transform* t = transform();
  if (!t) return from;
  return worldSpace ? t->position() : t->localPosition();
}

void TweenPosition::Apply(float eased) {
  Transform* t = transform();
  if (!t) return;
  Vec3 p = glm::mix(from, to, eased);
  if (worldSpace)
    t->SetPosition(p);
  else
    t->SetLocalPosition(p);
}

}  // namespace engine
