#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Rigidbody;
struct Mesh;

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
  bool Intersects(const Bounds& other) const;
  Vec3 ClosestPoint(const Vec3& p) const;
};

// What a collider's shape is, in its object's local (unscaled) frame.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};      // box: full extent
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule, caps included
  int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
  const Mesh* mesh = nullptr;
  std::uint64_t meshVersion = 0;
  bool convex = false;
  bool operator==(const ColliderShape&) const = default;
};

// A shape that takes part in physics: solid, or a trigger that only reports
// overlaps. It belongs to the nearest Rigidbody on its object or above it; without
// one it is static and follows its Transform when code moves it. The values are
// read before every fixed step, so switching isTrigger or resizing takes effect at
// the next step. Disabling it (SetEnabled(false)) takes it out of the world.
class Collider : public Behaviour {
 public:
  bool isTrigger = false;

  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  Bounds bounds() const;
  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Collider() override;

  physics_detail::Link<physics_detail::ColliderRecord>& link() { return link_.value; }
  const physics_detail::Link<physics_detail::ColliderRecord>& link() const { return link_.value; }

 private:
  physics_detail::NotCopied<physics_detail::Link<physics_detail::ColliderRecord>> link_;
};

// One point where two colliders touch. The normal points from the other collider
// towards this one (the way this one is pushed).
struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float separation = 0.0f;  // negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of a contact that just began.
// Pointers are valid for the duration of the callback.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other body, if it has one
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;
  // The other body's velocity minus this one's, before the step in which they met.
  Vec3 relativeVelocity{0.0f};
  // Total impulse the contact applied during that step, pushing this side.
  Vec3 impulse{0.0f};
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace engine
