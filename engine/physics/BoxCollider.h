#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box, `size` the full extent, centred on `center` in the object's local frame.
class BoxCollider final : public Collider {
  FLUME_COMPONENT(BoxCollider)
 public:
  ColliderValue<Vec3> center = Vec3(0.0f);
  ColliderValue<Vec3> size = Vec3(1.0f);
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
  }
};

}  // namespace engine
