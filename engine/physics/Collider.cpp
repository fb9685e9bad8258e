/*
 * Ties a collider's life as a component to the physics world: enabling adds it, disabling or
 * destroying takes it out. The world pointer in its link decides how queries are answered: by that
 * world while set, otherwise from the object hierarchy.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
std::uint64_t g_valueChanges = 0;
}  // namespace

std::uint64_t ColliderValueChanges() { return g_valueChanges; }
void physics_detail::CountColliderValueChange() { ++g_valueChanges; }

bool Bounds::Contains(const Vec3& p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Touching counts as overlap: spans 0 to 1 and 1 to 2 intersect on an axis.
bool Bounds::Intersects(const Bounds& o) const {
  const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
         a1.z >= b0.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }

Rigidbody* Collider::attachedRigidbody() const {
  if (link_.value.world) return link_.value.world->AttachedBody(*this);
  // Not in a world (disabled or inactive): the body it would join.
  for (GameObject* g = gameObject(); g; g = g->Parent()) {
    if (auto* rb = g->GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  if (link_.value.world) return link_.value.world->ColliderBounds(*this);
  // Without a world the box has no size and leaves out the shape's center offset.
  return Bounds{transform()->position(), Vec3(0.0f)};
}

void Collider::OnEnable() { Engine::Get().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (link_.value.world) link_.value.world->Remove(*this, true);
}

void Collider::OnDestroy() {
  if (auto* w = Engine::Get().FindSystem<PhysicsWorld>()) w->ForgetIgnores(*this);
}

Collider::~Collider() {
  // Keeps the world from holding a dead collider. The derived part is already gone, so Shape()
  // can't be called from here.
  if (link_.value.world) link_.value.world->Remove(*this, false);
}

}  // namespace engine
