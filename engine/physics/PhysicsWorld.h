#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

class Rigidbody;
class Joint;
class HingeJoint;

// The rigid-body world of one engine (Bullet behind it). Each fixed step it takes in
// what code changed (new and removed components, moved Transforms, switched flags,
// forces), runs one simulation step of the fixed step, writes the dynamic bodies'
// poses back to their Transforms and then sends trigger and collision callbacks.
// Everything runs in registration order, so a scene replays identically.
class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  int Priority() const override { return -100; }
  void OnFixedStep(float dt) override { Step(dt); }
  void OnSceneUnloaded() override;

  // One simulation step of dt seconds followed by its callbacks.
  void Step(float dt);
  // Builds what was added, drops what was removed and takes in moved Transforms.
  void SyncTransforms();

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool on);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
               int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  // What OverlapSphere finds that is among the given colliders; the others are not
  // tested at all (for a caller that wants a few known colliders out of a busy layer), and
  // a ball whose box touches none of their broadphase boxes is answered at once.
  std::vector<Collider*> OverlapSphereAmong(const Vec3& center, float radius, int layerMask,
                                            QueryTriggerInteraction triggers,
                                            const std::vector<const Collider*>& among);
  bool AnyColliderNear(const Bounds& box, int layerMask, QueryTriggerInteraction triggers);
  // For a run of rays that all lie inside the box [lo, hi]: what is near the box is
  // looked up once, and each such ray tests only that (the same answers, for less). The
  // focus lasts until EndFocus or until anything in the broadphase changes (a step, a
  // collider moved, added or removed); a ray outside the box is cast as always. Returns
  // what AnyColliderNear returns for the box; false ends the focus.
  bool FocusRays(const Vec3& lo, const Vec3& hi, int layerMask, QueryTriggerInteraction triggers);
  // Within a focus, a box inside its box: the same as FocusRays for that box, found
  // among what the focus gathered; a false answer keeps the wider focus for the next box.
  bool NarrowFocus(const Vec3& lo, const Vec3& hi, int layerMask, QueryTriggerInteraction triggers);
  void EndFocus();
  // Rays answered from a focus so far (tests and benchmarks).
  std::uint64_t FocusedRayCount() const;
  // Yes/no rays (Raycast with no hit to fill) that tried first where the last one found
  // something, so far (tests and benchmarks).
  std::uint64_t FirstTriedRayCount() const;

  // Counts of what is in the simulation now, for tests and benchmarks.
  int BodyCount() const;
  int ColliderCount() const;
  int JointCount() const;
  std::uint64_t StepCount() const;
  // Shapes, bodies and static objects built or rebuilt so far: what a change to a
  // collider, a body or their Transforms costs (an unchanged scene builds nothing).
  std::uint64_t BuildCount() const;
  // Brings the world up to date for queries and returns a number that changes whenever
  // a query could answer differently (a step, a sync): callers may keep an answer
  // while it stays the same.
  std::uint64_t QueryState();
  // Seconds spent inside Bullet's own simulation step so far (benchmarks).
  double SolverSeconds() const;

  // Used by the physics components.
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(Collider& c);
  // `report` sends trigger exits to what the collider was touching.
  void Remove(Collider& c, bool report);
  void ForgetIgnores(const Collider& c);
  void Add(Joint& j);
  void Remove(Joint& j);
  Rigidbody* AttachedBody(const Collider& c);
  Bounds ColliderBounds(const Collider& c);
  bool JointConnected(const Joint& j) const;
  float HingeAngle(const HingeJoint& j) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
