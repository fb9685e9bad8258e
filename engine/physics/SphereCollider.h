#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider final : public Collider {
  FLUME_COMPONENT(SphereCollider)
 public:
  ColliderValue<Vec3> center = Vec3(0.0f);
  ColliderValue<float> radius = 0.5f;
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
  }
};

}  // namespace engine
