#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (`direction`: 0 X, 1 Y, 2 Z); `height` includes both caps.
class CapsuleCollider final : public Collider {
  FLUME_COMPONENT(CapsuleCollider)
 public:
  ColliderValue<Vec3> center = Vec3(0.0f);
  ColliderValue<float> radius = 0.5f;
  ColliderValue<float> height = 2.0f;
  ColliderValue<int> direction = 1;
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
};

}  // namespace engine
