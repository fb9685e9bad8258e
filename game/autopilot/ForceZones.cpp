#include "game/autopilot/ForceZones.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/rider/constantForce.h"

namespace game {

namespace {

// Room beyond the ball: whatever a zone's box only nearly touches is left to the
// physics world's own test.
constexpr float kSlack = 0.25f;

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

bool BoxNear(const engine::Collider& c, const engine::Vec3& centre, float reach) {
  const engine::Bounds b = c.bounds();
  const engine::Vec3 lo = b.min(), hi = b.max();
  for (int i = 0; i < 3; ++i)
    if (centre[i] + reach < lo[i] || centre[i] - reach > hi[i]) return false;
  return true;
}

// A collider the world could report lies inside its bounds, and one out of the world
// has its bounds at its place: no zone near means none touched.
bool AnyZoneNear(const engine::Vec3& centre, float reach) {
  for (const constantForce* zone : constantForce::All())
    for (const auto& c : zone->gameObject()->components()) {
      const engine::Collider* collider = AsCollider(*c);
      if (collider && BoxNear(*collider, centre, reach)) return true;
    }
  return false;
}

}  // namespace

std::vector<engine::Collider*> ForceZonesTouching(const engine::Vec3& centre, float radius) {
  std::vector<engine::Collider*> zones;
  if (!AnyZoneNear(centre, radius + kSlack)) return zones;
  const int mask = engine::LayerMask::Bit(engine::LayerMask::LevelTriggers);
  for (engine::Collider* c : engine::Physics::OverlapSphere(
           centre, radius, mask, engine::QueryTriggerInteraction::Collide))
    if (c && c->GetComponent<constantForce>()) zones.push_back(c);
  return zones;
}

}  // namespace game
