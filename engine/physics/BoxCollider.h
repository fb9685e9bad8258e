#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box, `size` the full extent, centred on `center` in the object's local frame.
class BoxCollider final : public Collider {
  FLUME_COMPONENT(BoxCollider)
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
  }
};

}  // namespace engine
