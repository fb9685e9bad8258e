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

// Goes up at every write that changes any collider's value (ColliderValue).
std::uint64_t ColliderValueChanges();
namespace physics_detail {
void CountColliderValueChange();
}  // namespace physics_detail

// A collider's designer value. It reads as the value itself; a write that changes it
// also counts a change for every physics world, which compares the colliders' values
// with what it built before a step only when some value changed since the last one.
template <class T>
class ColliderValue {
 public:
  ColliderValue(const T& v = T()) : value_(v) {}  // reads and writes as a T
  ColliderValue& operator=(const T& v) {
    if (!SameBits(v, value_)) physics_detail::CountColliderValueChange();
    value_ = v;
    return *this;
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  friend bool operator==(const ColliderValue& a, const T& b) { return a.value_ == b; }
  friend bool operator!=(const ColliderValue& a, const T& b) { return !(a.value_ == b); }

 private:
  T value_;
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
// one it is static and follows its Transform when code moves it. Its values are
// ColliderValues, taken in before the next fixed step, so switching isTrigger or
// resizing takes effect at the next step. Disabling it (SetEnabled(false)) takes it
// out of the world.
class Collider : public Behaviour {
 public:
  ColliderValue<bool> isTrigger = false;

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
