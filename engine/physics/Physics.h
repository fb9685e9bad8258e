#pragma once

#include <limits>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Collider;
class Rigidbody;
struct Bounds;

// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// What a ray hit. Pointers are valid until objects are destroyed.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
};

// The game's door to the physics world of the current engine: settings, queries and
// collision ignoring. Queries see the world as of the last fixed step plus colliders
// and bodies added or removed since; Physics::SyncTransforms() also brings in
// Transforms that code has moved since the last step.
class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  // Whether queries see triggers by default; false unless set.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  // The closest hit along the ray within maxDistance, on layers in layerMask.
  // Colliders that contain the origin are not hit.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the sphere, in the order they were added to the world.
  static std::vector<Collider*> OverlapSphere(
      const Vec3& center, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // False when no collider these queries could report is anywhere near the box: then
  // every ray and overlap inside it finds nothing, and need not be asked. (True may
  // still find nothing: it is the broadphase's boxes that are looked at.)
  static bool AnyColliderNear(
      const Bounds& box, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Stops (or restores) contacts and trigger reports between two layers.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Stops (or restores) contacts and trigger reports between two colliders, until
  // one of them is destroyed.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(Collider* a, Collider* b);

  static void SyncTransforms();
};

}  // namespace engine
