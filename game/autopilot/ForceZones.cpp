#include "game/autopilot/ForceZones.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/rider/constantForce.h"

namespace game {

namespace {

// Whether a component is a collider, told by its class: a dynamic_cast walks the class
// tree, and a zone's few components are looked at again at every physics step.
const engine::Collider* AsCollider(const engine::Component& c) {
  struct Kind {
    const std::type_info* type;
    bool collider;
  };
  static std::vector<Kind> kinds;
  const std::type_info& type = typeid(c);
  auto known =
      std::find_if(kinds.begin(), kinds.end(), [&type](const Kind& k) { return k.type == &type; });
  if (known == kinds.end())
    known =
        kinds.insert(kinds.end(), {&type, dynamic_cast<const engine::Collider*>(&c) != nullptr});
  return known->collider ? static_cast<const engine::Collider*>(&c) : nullptr;
}

// The zones' colliders: the physics world tests only these, and only those whose
// broadphase boxes are near the ball.
void ZoneColliders(std::vector<const engine::Collider*>& out) {
  out.clear();
  for (const constantForce* zone : constantForce::All())
    for (const auto& c : zone->gameObject()->components())
      if (const engine::Collider* collider = AsCollider(*c)) out.push_back(collider);
}

}  // namespace

std::vector<engine::Collider*> ForceZonesTouching(const engine::Vec3& centre, float radius) {
  std::vector<engine::Collider*> zones;
  static std::vector<const engine::Collider*> colliders;
  ZoneColliders(colliders);
  if (colliders.empty()) return zones;
  // Only the zones near are tested: the trigger layer also holds every coin.
  const int mask = engine::LayerMask::Bit(engine::LayerMask::LevelTriggers);
  engine::PhysicsWorld& world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>();
  for (engine::Collider* c : world.OverlapSphereAmong(
           centre, radius, mask, engine::QueryTriggerInteraction::Collide, colliders))
    if (c && c->GetComponent<constantForce>()) zones.push_back(c);
  return zones;
}

}  // namespace game
