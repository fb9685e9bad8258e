#pragma once

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

// How AddForce and AddTorque values act. Force and Acceleration act over the
// coming fixed step (Force divided by mass); Impulse and VelocityChange change
// the velocity at once (Impulse divided by mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints, in world axes.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// A simulated body. Its shape is made of the colliders on its object and on child
// objects that have no body of their own. The designer values below are read by the
// physics world before every fixed step, so changing one at run time takes effect
// at the next step. Disabling the component takes the body out of the simulation
// (its colliders then act as static ones).
class Rigidbody final : public Behaviour {
  FLUME_COMPONENT(Rigidbody)
 public:
  float mass = 1.0f;
  // Linear and angular damping: each fixed step multiplies the velocity by
  // max(0, 1 - drag * step).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by code (Transform, MovePosition); pushes dynamic bodies, ignores forces.
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;
  // Radians per second.
  float maxAngularVelocity = 7.0f;
  // Off for bodies that must never sleep (the player's vehicle).
  bool allowSleep = true;
  // Off: the body's colliders neither touch nor trigger anything (it still moves).
  bool detectCollisions = true;

  Vec3 velocity() const { return state_.value.velocity; }
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const { return state_.value.angularVelocity; }
  void SetAngularVelocity(const Vec3& w);
  float speed() const;

  // The body's pose is its Transform's; setting it teleports the body at the next step.
  Vec3 position() const;
  Quat rotation() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  // Kinematic bodies move there during the next step, pushing what is in the way;
  // dynamic bodies are teleported.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  // A force along the line from the explosion (moved down by upwardsModifier) to the
  // body's centre of mass, scaled by 1 - distance / radius; nothing beyond the radius
  // (radius 0: no fall-off). The distance is measured from the unmoved centre.
  void AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Centre of mass in the body's own (unscaled) frame and in the world, from its colliders.
  Vec3 centerOfMass() const { return state_.value.centerOfMass; }
  Vec3 worldCenterOfMass() const;
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  bool IsSleeping() const { return state_.value.sleeping; }
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

  // Written and read by the physics world.
  struct State {
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    bool velocityDirty = false;
    // Forces waiting for the next step, world axes.
    Vec3 force{0.0f}, acceleration{0.0f}, impulse{0.0f}, velocityChange{0.0f};
    Vec3 torque{0.0f}, angularAcceleration{0.0f}, angularImpulse{0.0f}, angularVelocityChange{0.0f};
    bool hasForces = false;
    bool hasMoveTarget = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 centerOfMass{0.0f};
    bool sleeping = false;
    int sleepRequest = 0;  // 1 wake up, -1 sleep
  };
  State& state() { return state_.value; }
  physics_detail::Link<physics_detail::BodyRecord>& link() { return link_.value; }
  const physics_detail::Link<physics_detail::BodyRecord>& link() const { return link_.value; }

 private:
  bool AcceptsForces() const { return !isKinematic; }
  physics_detail::NotCopied<State> state_;
  physics_detail::NotCopied<physics_detail::Link<physics_detail::BodyRecord>> link_;
};

}  // namespace engine
