/*
 * Turns calls on a body into notes in its state that the physics world picks up. Velocities, move
 * targets, summed forces and sleep requests are only stored here, with flags saying what is
 * waiting; no step is run. Pose reads and writes go straight to the Transform instead. Enabling
 * adds the body to the world, and disabling or destroying it takes it out through its link.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::SetVelocity(const Vec3& v) {
  state_.value.velocity = v;
  state_.value.velocityDirty = true;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  state_.value.angularVelocity = w;
  state_.value.velocityDirty = true;
}

float Rigidbody::speed() const { return glm::length(state_.value.velocity); }

Vec3 Rigidbody::position() const { return transform()->position(); }
Quat Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetPosition(const Vec3& p) { transform()->SetPosition(p); }
void Rigidbody::SetRotation(const Quat& q) { transform()->SetRotation(q); }

void Rigidbody::MovePosition(const Vec3& p) {
  State& s = state_.value;
  // The first move call fills the half it wasn't given from the current pose, so moving alone
  // doesn't turn the body; a later call leaves the other half as already set.
  if (!s.hasMoveTarget) s.moveRotation = rotation();
  s.movePosition = p;
  s.hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
  State& s = state_.value;
  if (!s.hasMoveTarget) s.movePosition = position();
  s.moveRotation = glm::normalize(q);
  s.hasMoveTarget = true;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  // Kinematic at the time of the call means the force is dropped, not kept for later.
  if (!AcceptsForces()) return;
  State& s = state_.value;
  // Each mode has its own sum, as mass and step length are not applied here.
  switch (mode) {
    case ForceMode::Force:
      s.force += f;
      break;
    case ForceMode::Acceleration:
      s.acceleration += f;
      break;
    case ForceMode::Impulse:
      s.impulse += f;
      break;
    case ForceMode::VelocityChange:
      s.velocityChange += f;
      break;
  }
  s.hasForces = true;
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (!AcceptsForces()) return;
  State& s = state_.value;
  switch (mode) {
    case ForceMode::Force:
      s.torque += t;
      break;
    case ForceMode::Acceleration:
      s.angularAcceleration += t;
      break;
    case ForceMode::Impulse:
      s.angularImpulse += t;
      break;
    case ForceMode::VelocityChange:
      s.angularVelocityChange += t;
      break;
  }
  s.hasForces = true;
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) {
  AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  AddForce(f, mode);
  // An arm of (2, 0, 0) from the centre of mass and a force of (0, 3, 0) add a torque of (0, 0,
  // 6).
  AddTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  const Vec3 com = worldCenterOfMass();
  const float distance = glm::length(com - explosionPosition);
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  // Radius 10 and distance 4 leave 0.6 of the force; at the radius itself nothing is left.
  const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
  // The upwards modifier lowers the centre for the direction only, so bodies lift.
  const Vec3 from = explosionPosition - Vec3(0.0f, upwardsModifier, 0.0f);
  const Vec3 line = com - from;
  const float len = glm::length(line);
  // A centre of mass on the lowered point gives no direction, so the push goes straight up rather
  // than dividing by zero.
  const Vec3 dir = len > 1e-6f ? line / len : Vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (explosionForce * falloff), mode);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  return position() + rotation() * state_.value.centerOfMass;
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
  return state_.value.velocity + glm::cross(state_.value.angularVelocity, p - worldCenterOfMass());
}

// Both requests share one field, so the later call wins.
void Rigidbody::WakeUp() { state_.value.sleepRequest = 1; }
void Rigidbody::Sleep() { state_.value.sleepRequest = -1; }

void Rigidbody::OnEnable() { Engine::Get().GetSystem<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
  if (link_.value.world) link_.value.world->Remove(*this);
}

Rigidbody::~Rigidbody() {
  // Covers a body destroyed while its link still names a world.
  if (link_.value.world) link_.value.world->Remove(*this);
}

}  // namespace engine
