#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Rigidbody;

// Ties the Rigidbody on its object to `connectedBody` (or to the world when none).
// The joint is made at the next fixed step once both bodies are in the world, with
// the two bodies where they are then; destroying or disabling the component breaks it,
// and so does destroying the connected body.
class Joint : public Behaviour {
 public:
  Ref<Rigidbody> connectedBody;
  // In this body's local frame.
  Vec3 anchor{0.0f};
  Vec3 axis{1.0f, 0.0f, 0.0f};
  // Whether the two joined bodies still collide with each other.
  bool enableCollision = false;

  // False until the joint is made, and after it broke (a body went away).
  bool IsConnected() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Joint() override;

  physics_detail::Link<physics_detail::JointRecord>& link() { return link_.value; }
  const physics_detail::Link<physics_detail::JointRecord>& link() const { return link_.value; }

 private:
  physics_detail::NotCopied<physics_detail::Link<physics_detail::JointRecord>> link_;
};

// Limits in degrees.
struct JointLimits {
  float min = 0.0f;
  float max = 0.0f;
};

// Lets the bodies turn about `axis` only, optionally within limits.
class HingeJoint final : public Joint {
  FLUME_COMPONENT(HingeJoint)
 public:
  bool useLimits = false;
  JointLimits limits;
  // Current angle about the axis, degrees (0 when the joint is not made).
  float angle() const;
};

enum class ConfigurableJointMotion { Locked, Limited, Free };

struct SoftJointLimit {
  float limit = 0.0f;  // distance for linear, degrees for angular
};

// A spring towards the target on one axis.
struct JointDrive {
  float positionSpring = 0.0f;
  float positionDamper = 0.0f;
};

// Per-axis motion in the joint frame (X = `axis`, Y = `secondaryAxis`), and a
// spring drive that pulls this body's anchor to `targetPosition` (joint frame,
// relative to where the anchor was when the joint was made). Motions, limits, drives
// and the target may change every frame (the rider's lean); the axes and the anchor
// are read when the joint is made.
class ConfigurableJoint final : public Joint {
  FLUME_COMPONENT(ConfigurableJoint)
 public:
  Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit;
  SoftJointLimit lowAngularXLimit;
  SoftJointLimit highAngularXLimit;
  SoftJointLimit angularYLimit;
  SoftJointLimit angularZLimit;
  Vec3 targetPosition{0.0f};
  JointDrive xDrive, yDrive, zDrive;
};

}  // namespace engine
