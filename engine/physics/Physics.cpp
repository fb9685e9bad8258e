/*
 * Static front for the PhysicsWorld system: each call forwards its arguments to the current
 * engine's world and keeps no state here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Looked up on every call rather than cached, so calls follow whichever engine is current.
PhysicsWorld& World() { return Engine::Get().GetSystem<PhysicsWorld>(); }
}  // namespace

Vec3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(const Vec3& g) { World().SetGravity(g); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { World().SetQueriesHitTriggers(on); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  // A non-null hit asks for the closest collider; it is written only when the ray hits.
  return World().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // Null turns this into a yes/no ray, which stops at the first accepted hit, whichever it is.
  return World().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  // A mesh crossed at several triangles gives one entry, its nearest.
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  // A radius under 1e-4, zero included, is tested as 1e-4.
  return World().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::AnyColliderNear(const Bounds& box, int layerMask, QueryTriggerInteraction triggers) {
  // A body with solid colliders counts whatever their layers, so true can come from a masked-out
  // one.
  return World().AnyColliderNear(box, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return World().GetIgnoreLayerCollision(a, b);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  // The world takes references, so a null on either side must end here, before the dereference.
  if (!a || !b) return;
  World().IgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
  // Short-circuiting makes a null collider answer false.
  return a && b && World().GetIgnoreCollision(*a, *b);
}

void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
