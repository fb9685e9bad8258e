// The Bullet backend: the only place that sees Bullet types. Components keep their
// designer values and run-time state; records here own the Bullet objects and are
// rebuilt whenever a component's values no longer match what was built.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::JointRecord;

namespace {

// Contacts closer than this count as touching for collision callbacks (Bullet keeps
// points up to its breaking threshold, 0.02); triggers need a real overlap.
constexpr float kContactOffset = 0.01f;
constexpr float kTriggerContact = 0.0f;
// Longest ray Bullet is asked to cast; an infinite maxDistance means this.
constexpr float kLongestRay = 10000.0f;
// User index of a Bullet object: what its user pointer is.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btTransform Bt(const Vec3& p, const Quat& q) { return btTransform(Bt(q), Bt(p)); }
Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat ToQuat(const btQuaternion& q) { return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z())); }
bool Same(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

std::pair<std::uint64_t, std::uint64_t> PairKey(std::uint64_t a, std::uint64_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

}  // namespace

namespace physics_detail {

struct ColliderRecord {
  Collider* collider = nullptr;  // null once removed
  Transform* transform = nullptr;
  std::uint64_t id = 0;        // the collider's InstanceId: the key of pairs
  std::uint64_t order = 0;     // registration order in this world
  BodyRecord* body = nullptr;  // the body it belongs to; null when static
  bool built = false;
  bool failed = false;  // its shape could not be made from these values
  ColliderShape desc;
  Vec3 scale{1.0f};
  bool trigger = false;
  bool hull = false;  // a mesh built as its convex hull
  int layer = 0;
  float volume = 0.0f;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and a body's triggers are objects of their own.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool staticDirty = false;
  // Pose of the shape in the body's frame (attached) and what it was built from.
  btTransform local = btTransform::getIdentity();
  // The static collider's Transform as last taken in.
  Vec3 seenPos{0.0f};
  Quat seenRot{1.0f, 0.0f, 0.0f, 0.0f};
  // A static collider's local placements from its object up to the root, as last
  // taken in: while they and the set of bodies stay the same, nothing about it moved.
  struct Link {
    const Transform* t;
    Vec3 p;
    Quat q;
    Vec3 s;
  };
  std::vector<Link> chain;
  std::uint64_t chainBodies = 0;
  bool unmoved = false;  // this step's check found the chain unchanged
};

struct BodyRecord {
  Rigidbody* rb = nullptr;  // null once removed
  Transform* transform = nullptr;
  std::uint64_t order = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  // From the Transform's frame to Bullet's (centre of mass, principal axes).
  btTransform offset = btTransform::getIdentity();
  btTransform offsetInv = btTransform::getIdentity();
  bool inWorld = false;
  bool shapeDirty = true;
  // Values the Bullet body was built or last updated with.
  float mass = 1.0f;
  bool kinematic = false;
  float drag = -1.0f, angularDrag = -1.0f, dampingStep = 0.0f;
  bool useGravity = true;
  Vec3 gravity{0.0f};
  int constraints = -1;
  int allowSleep = -1;
  bool detectCollisions = true;
  Vec3 seenPos{0.0f};
  Quat seenRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool wasActive = true;
  bool kinematicTarget = false;
  Vec3 targetPos{0.0f};
  Quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};
  int depth = 0;                      // bodies above it in the hierarchy
  const Transform* parent = nullptr;  // the parent that depth was counted under
  Vec3 preStepVelocity{0.0f};
};

struct JointRecord {
  Joint* joint = nullptr;  // null once removed
  std::uint64_t order = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;
  bool wantedConnected = false;  // built with a connected body
  bool broken = false;
  // Live values last pushed to the constraint.
  bool useLimits = false;
  JointLimits limits;
  std::array<int, 6> motion{};
  std::array<float, 5> angularLimits{};
  float linearLimit = 0.0f;
  Vec3 target{0.0f};
  std::array<JointDrive, 3> drives{};
};

}  // namespace physics_detail

namespace {

// One side of a Bullet object pair, as our records see it.
struct Side {
  BodyRecord* body = nullptr;        // the body it belongs to
  ColliderRecord* object = nullptr;  // set for static colliders and body triggers
  bool trigger = false;
  bool dynamic = false;
  ColliderRecord* single = nullptr;  // the only collider, when the object has one
};

Side SideOf(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == kBodyObject) {
    s.body = static_cast<BodyRecord*>(o->getUserPointer());
    s.dynamic = !s.body->kinematic;
    if (s.body->solids.size() == 1) s.single = s.body->solids[0];
  } else if (o->getUserIndex() == kColliderObject) {
    s.object = static_cast<ColliderRecord*>(o->getUserPointer());
    s.body = s.object->body;
    s.trigger = s.object->trigger;
    s.dynamic = s.body && !s.body->kinematic && !s.trigger;
    s.single = s.object;
  }
  return s;
}

// The collider of a side that a contact or ray hit; `index` is the compound child.
ColliderRecord* ColliderAt(const btCollisionObject* o, int index) {
  if (o->getUserIndex() == kColliderObject)
    return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->solids.size() == 1) return b->solids[0];
  if (!b->compound || index < 0 || index >= b->compound->getNumChildShapes()) return nullptr;
  return static_cast<ColliderRecord*>(b->compound->getChildShape(index)->getUserPointer());
}

struct BroadphaseFilter : btOverlapFilterCallback {
  // Only pairs that can never touch are refused here (Bullet keeps a refused pair
  // out until their boxes part); the changeable rules are applied per step.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Side a = SideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Side b = SideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a.body && !b.body) return false;
    return a.body != b.body;
  }
};

}  // namespace

// A pair of colliders in contact at the end of a step. Both are registered: removing
// a collider drops its pairs at once.
struct ContactPair {
  std::uint64_t a = 0, b = 0;  // collider ids, a < b
  bool trigger = false;
  ColliderRecord* ra = nullptr;  // the collider with id a
  ColliderRecord* rb = nullptr;
  bool operator<(const ContactPair& o) const {
    if (a != o.a) return a < o.a;
    if (b != o.b) return b < o.b;
    return trigger < o.trigger;
  }
  bool SameKey(const ContactPair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

// How the narrow phase treats a pair this step.
enum class PairMode { Skip, Contact, Overlap };

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct PhysicsEvent {
  EventKind kind;
  Ref<Collider> a, b;
  Collision forA, forB;  // collision enters only
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  BroadphaseFilter filter;

  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<JointRecord>> joints;
  std::unordered_map<const Transform*, BodyRecord*> bodyByTransform;
  std::uint64_t bodiesGeneration = 0;  // goes up whenever a body joins or leaves
  std::uint64_t nextOrder = 1;
  std::uint64_t steps = 0;
  bool structureDirty = true;
  bool filtersChanged = false;
  bool aabbsStale = false;
  float stepDt = 0.02f;

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = false;
  std::array<std::uint32_t, LayerMask::kCount> layerIgnore{};
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;

  std::vector<ContactPair> touching;  // sorted
  struct Found {
    ContactPair touch;
    const btPersistentManifold* manifold;
    int order;
    bool aIsBody0;
  };
  std::vector<Found> found;  // scratch for ScanContacts
  std::vector<ContactPair> now;
  std::vector<PhysicsEvent> pendingExits;
  int dispatching = 0;

  // Rules that can change at any time: layers, ignored pairs.
  bool Allowed(const ColliderRecord& a, const ColliderRecord& b) const;
  PairMode ModeOf(const btCollisionObject* o0, const btCollisionObject* o1) const;

  // Before a step (or a query): structure, then poses and values.
  void Sync(bool forStep);
  void SweepRemoved();
  void RefreshColliders();
  void RefreshCollider(ColliderRecord& r);
  void Detach(ColliderRecord& r);
  void Attach(ColliderRecord& r, BodyRecord* owner);
  bool BuildShape(ColliderRecord& r, bool hull);
  BodyRecord* FindBody(const Transform* t) const;
  btTransform LocalPose(const ColliderRecord& r, const BodyRecord& b) const;
  btTransform StaticPose(const ColliderRecord& r) const;
  btTransform BodyPose(const BodyRecord& b) const;
  void RebuildBody(BodyRecord& b);
  void SetBodyShape(BodyRecord& b, btVector3& inertia);
  void RebuildStatic(ColliderRecord& r);
  void CountDepth(BodyRecord& b);
  void SyncBody(BodyRecord& b, bool forStep);
  void SyncBodyValues(BodyRecord& b);
  void Teleport(BodyRecord& b, const Vec3& p, const Quat& q);
  void ApplyForces(BodyRecord& b);
  void SyncStatic(ColliderRecord& r);
  void PlaceTriggers(BodyRecord& b);
  void SyncJoints();
  bool BuildJoint(JointRecord& j);
  void DropJoint(JointRecord& j);
  void PushJointValues(JointRecord& j);
  void ClearAllContacts();
  void WakeAround(const btCollisionObject& o);

  // After a step.
  void PullBodies();
  void RewriteNested();
  void WritePose(BodyRecord& b);
  std::vector<BodyRecord*> written;
  std::vector<PhysicsEvent> ScanContacts();
  void FindTouches();
  void FillCollision(Collision& out, ColliderRecord& self, ColliderRecord& other,
                     const btPersistentManifold& m, bool selfIsBody0) const;
  void Dispatch(std::vector<PhysicsEvent>& events);
  void FlushExits();
  void QueueExitsFor(std::uint64_t id, Collider& removed);

  // Queries.
  void PrepareQuery();
  bool Accepts(const ColliderRecord* r, int mask, bool triggers) const;
  btTransform ShapeWorld(const ColliderRecord& r) const;
  bool ContainsPoint(const ColliderRecord& r, const btVector3& p) const;
  bool Triggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }
};

namespace {

PhysicsWorld::Impl* g_stepping = nullptr;

// Bullet's narrow phase calls this for each pair of boxes that overlap.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Bullet skips pairs of sleeping or static objects anyway; so do we, before any work.
  if (!o0->isActive() && !o1->isActive()) return;
  const PairMode mode = g_stepping ? g_stepping->ModeOf(o0, o1) : PairMode::Contact;
  // A pair that stopped being allowed must not keep its old contact points, and a
  // trigger's points must all be this step's: Bullet keeps a deep point of a body
  // passing through for as long as the body moves along its normal.
  if (mode != PairMode::Contact && pair.m_algorithm) {
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
  if (mode != PairMode::Skip) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Per child of a compound body: the layer and pair rules for that one collider.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
  if (!g_stepping) return true;
  auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
  if (!a || !b) return true;
  return g_stepping->Allowed(*a, *b);
}

}  // namespace

PhysicsWorld::Impl::Impl() {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&NearCallback);
  gCompoundChildShapePairCallback = &ChildPairCallback;
  gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
  world.setForceUpdateAllAabbs(false);
  world.setGravity(Bt(gravity));
}

PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints) DropJoint(*j);
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->inWorld) world.removeCollisionObject(c->object.get());
  for (auto& b : bodies)
    if (b->rb) b->rb->link() = {};
  for (auto& c : colliders)
    if (c->collider) c->collider->link() = {};
  for (auto& j : joints)
    if (j->joint) j->joint->link() = {};
}

// ---------------------------------------------------------------- filtering

bool PhysicsWorld::Impl::Allowed(const ColliderRecord& a, const ColliderRecord& b) const {
  if (!a.collider || !b.collider) return false;
  if ((a.body && !a.body->detectCollisions) || (b.body && !b.body->detectCollisions)) return false;
  if (layerIgnore[static_cast<std::size_t>(a.layer)] & (1u << b.layer)) return false;
  if (!ignoredPairs.empty() && ignoredPairs.count(PairKey(a.id, b.id))) return false;
  return true;
}

PairMode PhysicsWorld::Impl::ModeOf(const btCollisionObject* o0,
                                    const btCollisionObject* o1) const {
  const Side a = SideOf(o0), b = SideOf(o1);
  const bool trigger = a.trigger || b.trigger;
  const PairMode yes = trigger ? PairMode::Overlap : PairMode::Contact;
  // Solids meet only when one of them is dynamic; triggers need a body on one side.
  if (!trigger && !a.dynamic && !b.dynamic) return PairMode::Skip;
  if (trigger && !a.body && !b.body) return PairMode::Skip;
  if (a.single && b.single) return Allowed(*a.single, *b.single) ? yes : PairMode::Skip;
  return yes;  // compound bodies: ChildPairCallback decides per child
}

// ---------------------------------------------------------------- structure

BodyRecord* PhysicsWorld::Impl::FindBody(const Transform* t) const {
  if (bodyByTransform.empty()) return nullptr;
  for (; t; t = t->parent()) {
    auto it = bodyByTransform.find(t);
    if (it != bodyByTransform.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::Sync(bool forStep) {
  if (structureDirty) SweepRemoved();
  RefreshColliders();
  for (auto& b : bodies) {
    if (b->rb && (b->shapeDirty || b->rb->isKinematic != b->kinematic || b->rb->mass != b->mass))
      RebuildBody(*b);
  }
  for (auto& c : colliders)
    if (c->collider && c->staticDirty) RebuildStatic(*c);
  for (auto& b : bodies)
    if (b->rb) SyncBody(*b, forStep);
  for (auto& c : colliders)
    if (c->collider && !c->body && c->inWorld) SyncStatic(*c);
  SyncJoints();
  if (filtersChanged) ClearAllContacts();
  structureDirty = false;
}

void PhysicsWorld::Impl::SweepRemoved() {
  for (auto& j : joints) {
    if (!j->joint || (j->own && !j->own->rb) || (j->connected && !j->connected->rb)) {
      // Losing the connected body breaks the joint for good; its own body may come back.
      if (j->joint && j->connected && !j->connected->rb) j->broken = true;
      DropJoint(*j);
    }
  }
  std::erase_if(joints, [](const auto& j) { return !j->joint; });
  for (auto& b : bodies) {
    if (b->rb) continue;
    for (ColliderRecord* c : b->solids) c->body = nullptr, c->built = false;
    for (ColliderRecord* c : b->triggers) {
      if (c->inWorld) world.removeCollisionObject(c->object.get());
      c->inWorld = false, c->body = nullptr, c->built = false;
    }
    if (b->inWorld) {
      WakeAround(*b->body);
      world.removeRigidBody(b->body.get());
    }
    b->inWorld = false;
  }
  std::erase_if(bodies, [](const auto& b) { return !b->rb; });
  for (auto& c : colliders) {
    if (c->collider) continue;
    Detach(*c);
  }
  std::erase_if(colliders, [](const auto& c) { return !c->collider; });
}

void PhysicsWorld::Impl::RefreshColliders() {
  for (auto& c : colliders)
    if (c->collider) RefreshCollider(*c);
}

namespace {

bool ChainUnchanged(const ColliderRecord& r, std::uint64_t bodiesGeneration) {
  if (r.chainBodies != bodiesGeneration || r.chain.empty()) return false;
  const Transform* t = r.transform;
  for (const ColliderRecord::Link& l : r.chain) {
    if (t != l.t || t->localPosition() != l.p || t->localRotation() != l.q ||
        t->localScale() != l.s)
      return false;
    t = t->parent();
  }
  return t == nullptr;
}

void TakeChain(ColliderRecord& r, std::uint64_t bodiesGeneration) {
  r.chain.clear();
  for (const Transform* t = r.transform; t; t = t->parent())
    r.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
  r.chainBodies = bodiesGeneration;
}

}  // namespace

void PhysicsWorld::Impl::RefreshCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  Transform* t = r.transform;
  const int layer = c.gameObject()->layer();
  if (layer != r.layer) {
    r.layer = std::clamp(layer, 0, LayerMask::kCount - 1);
    filtersChanged = true;
  }
  // A static collider none of whose placements changed: only its own values can have.
  r.unmoved = !r.body && r.inWorld && ChainUnchanged(r, bodiesGeneration);
  if (r.unmoved && c.isTrigger == r.trigger && c.Shape() == r.desc) return;
  r.unmoved = false;
  // A collider on its body's own object stays with it until the body goes.
  BodyRecord* owner = (r.body && r.body->rb && r.body->transform == t) ? r.body : FindBody(t);
  const ColliderShape desc = c.Shape();
  const Vec3 scale = t->lossyScale();
  if (r.failed && desc == r.desc && scale == r.scale) return;  // reported once already
  const bool hull =
      desc.kind == ColliderShape::Kind::Mesh && (desc.convex || (owner && !owner->rb->isKinematic));
  const bool shapeChanged = !r.built || !(desc == r.desc) || scale != r.scale || hull != r.hull;
  if (!shapeChanged && c.isTrigger == r.trigger && owner == r.body) {
    // A child object's collider: code may have moved it within the body.
    if (owner && !r.trigger && t != owner->transform && !Same(LocalPose(r, *owner), r.local))
      owner->shapeDirty = true;
    return;
  }
  Detach(r);
  r.desc = desc;
  r.scale = scale;
  r.trigger = c.isTrigger;
  if (shapeChanged && !BuildShape(r, hull)) return;
  Attach(r, owner);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& r) {
  if (r.inWorld && !r.body) WakeAround(*r.object);
  if (r.inWorld) world.removeCollisionObject(r.object.get());
  r.inWorld = false;
  if (BodyRecord* b = r.body) {
    // The body may be using this shape: out of the world until it is rebuilt.
    if (b->inWorld && !r.trigger) world.removeRigidBody(b->body.get());
    if (!r.trigger) b->inWorld = false;
    std::erase(b->solids, &r);
    std::erase(b->triggers, &r);
    b->shapeDirty = true;
  }
  r.body = nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderRecord& r, BodyRecord* owner) {
  r.body = owner;
  r.built = true;
  if (owner && !r.trigger) {
    owner->solids.push_back(&r);
    owner->shapeDirty = true;
    return;
  }
  if (!r.object) r.object = std::make_unique<btCollisionObject>();
  r.object->setUserIndex(kColliderObject);
  r.object->setUserPointer(&r);
  r.object->setCollisionShape(r.shape.get());
  int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  r.object->setCollisionFlags(flags);
  if (owner) {
    owner->triggers.push_back(&r);
    owner->shapeDirty = true;
  } else {
    r.staticDirty = true;
  }
}

bool PhysicsWorld::Impl::BuildShape(ColliderRecord& r, bool hull) {
  const ColliderShape& d = r.desc;
  const Vec3 s = glm::abs(r.scale);
  r.shape.reset();
  r.triangles.reset();
  r.hull = hull;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(Bt(half));
      box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
      r.volume = 8.0f * half.x * half.y * half.z;
      r.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      const float radius = std::max(std::abs(d.radius) * std::max(s.x, std::max(s.y, s.z)), 1e-4f);
      r.volume = 4.18879f * radius * radius * radius;
      r.shape = std::make_unique<btSphereShape>(radius);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = std::max(std::abs(d.radius) * across, 1e-4f);
      const float cylinder = std::max(std::abs(d.height) * s[axis] - 2.0f * radius, 0.0f);
      r.volume = 3.14159265f * radius * radius * cylinder + 4.18879f * radius * radius * radius;
      if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const Mesh* mesh = d.mesh;
      const bool indicesFit =
          mesh && std::all_of(mesh->indices.begin(), mesh->indices.end(),
                              [&](std::uint32_t i) { return i < mesh->vertices.size(); });
      if (!mesh || mesh->vertices.empty() || (!hull && mesh->indices.size() < 3) || !indicesFit) {
        LogError("MeshCollider on '" + r.collider->gameObject()->name() +
                 "': no mesh with valid triangles; the collider is left out");
        r.built = false;
        r.failed = true;
        return false;
      }
      const Vec3 scale = r.scale;
      if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : mesh->vertices) shape->addPoint(Bt(v * scale), false);
        shape->recalcLocalAabb();
        r.shape = std::move(shape);
      } else {
        r.triangles = std::make_unique<btTriangleMesh>();
        const auto& idx = mesh->indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
          r.triangles->addTriangle(Bt(mesh->vertices[idx[i]] * scale),
                                   Bt(mesh->vertices[idx[i + 1]] * scale),
                                   Bt(mesh->vertices[idx[i + 2]] * scale));
        }
        r.shape = std::make_unique<btBvhTriangleMeshShape>(r.triangles.get(), true);
      }
      btVector3 lo, hi;
      r.shape->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 e = hi - lo;
      r.volume = std::max(e.x() * e.y() * e.z(), 1e-6f);
      break;
    }
  }
  r.shape->setUserPointer(&r);
  r.failed = false;
  return true;
}

// The Transform's pose without scale: Bullet's frame for the body before the offset.
btTransform PhysicsWorld::Impl::BodyPose(const BodyRecord& b) const {
  const Transform* t = b.transform;
  return Bt(t->position(), t->rotation());
}

// The collider's shape pose in its body's frame, from the local placements between
// them only, so it stays bit-identical while nothing is moved by code.
btTransform PhysicsWorld::Impl::LocalPose(const ColliderRecord& r, const BodyRecord& b) const {
  const Transform* bodyT = b.transform;
  Mat4 m(1.0f);
  Quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const Transform* t = r.transform; t && t != bodyT; t = t->parent()) {
    const Mat4 local = glm::translate(Mat4(1.0f), t->localPosition()) *
                       glm::mat4_cast(t->localRotation()) * glm::scale(Mat4(1.0f), t->localScale());
    m = local * m;
    q = t->localRotation() * q;
  }
  m = glm::scale(Mat4(1.0f), bodyT->lossyScale()) * m;
  const Vec3 p = Vec3(m * Vec4(r.desc.center, 1.0f));
  return Bt(p, glm::normalize(q));
}

btTransform PhysicsWorld::Impl::StaticPose(const ColliderRecord& r) const {
  const Transform* t = r.transform;
  const Vec3 c = r.desc.center;
  const Vec3 p = (c == Vec3(0.0f)) ? t->position() : t->TransformPoint(c);
  return Bt(p, t->rotation());
}

void PhysicsWorld::Impl::SetBodyShape(BodyRecord& b, btVector3& inertia) {
  btRigidBody& body = *b.body;
  b.compound.reset();
  b.offset.setIdentity();
  const float mass = std::max(b.rb->mass, 1e-7f);
  if (b.solids.empty()) {
    body.setCollisionShape(&b.empty);
    inertia = btVector3(1, 1, 1) * (mass / 6.0f);
  } else if (b.solids.size() == 1) {
    ColliderRecord& c = *b.solids[0];
    c.local = LocalPose(c, b);
    b.offset = c.local;
    body.setCollisionShape(c.shape.get());
    c.shape->calculateLocalInertia(mass, inertia);
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    std::vector<btScalar> masses;
    float volume = 0.0f;
    for (ColliderRecord* c : b.solids) volume += c->volume;
    for (ColliderRecord* c : b.solids) {
      c->local = LocalPose(*c, b);
      b.compound->addChildShape(c->local, c->shape.get());
      masses.push_back(mass * c->volume / volume);
    }
    btTransform principal;
    b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    const btTransform inv = principal.inverse();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
      b.compound->updateChildTransform(i, inv * b.solids[static_cast<std::size_t>(i)]->local,
                                       false);
    b.compound->recalculateLocalAabb();
    b.offset = principal;
    body.setCollisionShape(b.compound.get());
  }
  b.offsetInv = b.offset.inverse();
  b.rb->state().centerOfMass = ToVec(b.offset.getOrigin());
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
  if (b.inWorld) world.removeRigidBody(b.body.get());
  for (ColliderRecord* c : b.triggers) {
    if (c->inWorld) world.removeCollisionObject(c->object.get());
    c->inWorld = false;
  }
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  btVector3 inertia;
  SetBodyShape(b, inertia);
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  const int kinematicFlag = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() | kinematicFlag);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    rb.state().velocity = rb.state().angularVelocity = Vec3(0.0f);
  } else {
    body.setMassProps(std::max(rb.mass, 1e-7f), inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~kinematicFlag);
  }
  const btTransform pose = BodyPose(b) * b.offset;
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.updateInertiaTensor();
  world.addRigidBody(&body);
  b.inWorld = true;
  b.shapeDirty = false;
  b.gravity = Vec3(NAN);
  b.constraints = -1;
  b.allowSleep = -1;
  b.seenPos = rb.transform()->position();
  b.seenRot = rb.transform()->rotation();
  b.kinematicTarget = false;
  b.wasActive = true;
  CountDepth(b);
  body.activate(true);
  PlaceTriggers(b);
  for (ColliderRecord* c : b.triggers) {
    world.addCollisionObject(c->object.get());
    c->object->setActivationState(DISABLE_DEACTIVATION);
    c->inWorld = true;
  }
  for (auto& j : joints)
    if (j->own == &b || j->connected == &b) DropJoint(*j);
}

void PhysicsWorld::Impl::CountDepth(BodyRecord& b) {
  b.parent = b.transform->parent();
  b.depth = 0;
  for (const Transform* t = b.parent; t; t = t->parent())
    if (FindBody(t)) b.depth++;
}

void PhysicsWorld::Impl::RebuildStatic(ColliderRecord& r) {
  r.staticDirty = false;
  if (r.inWorld) world.removeCollisionObject(r.object.get());
  const btTransform pose = StaticPose(r);
  r.object->setWorldTransform(pose);
  r.seenPos = r.collider->transform()->position();
  r.seenRot = r.collider->transform()->rotation();
  world.addCollisionObject(r.object.get());
  r.object->forceActivationState(ISLAND_SLEEPING);
  r.inWorld = true;
  r.unmoved = false;
  WakeAround(*r.object);
}

// ---------------------------------------------------------------- per-step sync

void PhysicsWorld::Impl::SyncBodyValues(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || stepDt != b.dampingStep) {
    b.drag = rb.drag, b.angularDrag = rb.angularDrag, b.dampingStep = stepDt;
    // Bullet keeps (1 - d)^dt of the velocity per step; we want max(0, 1 - drag * dt).
    auto damping = [&](float drag) {
      const float keep = std::max(0.0f, 1.0f - std::max(drag, 0.0f) * stepDt);
      return stepDt > 0.0f ? 1.0f - std::pow(keep, 1.0f / stepDt) : 0.0f;
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  }
  const Vec3 g = (rb.useGravity && !b.kinematic) ? gravity : Vec3(0.0f);
  if (g != b.gravity) {
    b.gravity = g;
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(Bt(g));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    const int c = rb.constraints;
    const btVector3 lin(c & 2 ? 0 : 1, c & 4 ? 0 : 1, c & 8 ? 0 : 1);
    const btVector3 ang(c & 16 ? 0 : 1, c & 32 ? 0 : 1, c & 64 ? 0 : 1);
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // Our copy is Bullet's velocity, or a newer one that code set since the last step.
    Rigidbody::State& s = rb.state();
    s.velocity *= ToVec(lin);
    s.angularVelocity *= ToVec(ang);
    body.setLinearVelocity(Bt(s.velocity));
    body.setAngularVelocity(Bt(s.angularVelocity));
  }
  if (rb.detectCollisions != b.detectCollisions) {
    b.detectCollisions = rb.detectCollisions;
    filtersChanged = true;
  }
  const int sleep = (rb.allowSleep && !b.kinematic) ? 1 : 0;
  if (sleep != b.allowSleep) {
    b.allowSleep = sleep;
    body.forceActivationState(sleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body.setDeactivationTime(0.0f);
  }
}

void PhysicsWorld::Impl::SyncBody(BodyRecord& b, bool forStep) {
  SyncBodyValues(b);
  Rigidbody& rb = *b.rb;
  Rigidbody::State& s = rb.state();
  const Transform* t = b.transform;
  if (t->parent() != b.parent) CountDepth(b);
  const Vec3 p = t->position();
  const Quat q = t->rotation();
  const bool moved = p != b.seenPos || q != b.seenRot;
  if (b.kinematic) {
    if (s.hasMoveTarget || moved) {
      b.kinematicTarget = true;
      b.targetPos = s.hasMoveTarget ? s.movePosition : p;
      b.targetRot = s.hasMoveTarget ? s.moveRotation : q;
      b.body->setWorldTransform(Bt(b.targetPos, b.targetRot) * b.offset);
    }
  } else if (s.hasMoveTarget) {
    Teleport(b, s.movePosition, s.moveRotation);
  } else if (moved) {
    Teleport(b, p, q);
  }
  if (moved) b.seenPos = p, b.seenRot = q;
  s.hasMoveTarget = false;
  if (s.sleepRequest != 0 && !b.kinematic) {
    if (s.sleepRequest > 0) b.body->activate(true);
    if (s.sleepRequest < 0 && b.allowSleep) {
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      b.body->forceActivationState(ISLAND_SLEEPING);
      s.velocity = s.angularVelocity = Vec3(0.0f);
      s.sleeping = true;
    }
    s.sleepRequest = 0;
  }
  if (forStep && !b.kinematic && (s.velocityDirty || s.hasForces)) ApplyForces(b);
  b.preStepVelocity = s.velocity;
  if (!b.triggers.empty()) PlaceTriggers(b);
}

void PhysicsWorld::Impl::Teleport(BodyRecord& b, const Vec3& p, const Quat& q) {
  const btTransform pose = Bt(p, q) * b.offset;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->updateInertiaTensor();
  b.body->activate(true);
  b.wasActive = true;
  aabbsStale = true;
}

void PhysicsWorld::Impl::ApplyForces(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  Rigidbody::State& s = rb.state();
  btRigidBody& body = *b.body;
  const float dt = stepDt;
  const float invMass = 1.0f / std::max(rb.mass, 1e-7f);
  Vec3 v = s.velocity + s.force * (invMass * dt) + s.acceleration * dt + s.impulse * invMass +
           s.velocityChange;
  const btVector3 momentum = Bt(s.torque * dt + s.angularImpulse);
  Vec3 w = s.angularVelocity + ToVec(body.getInvInertiaTensorWorld() * momentum) +
           s.angularAcceleration * dt + s.angularVelocityChange;
  v *= ToVec(body.getLinearFactor());
  w *= ToVec(body.getAngularFactor());
  const float wLen = glm::length(w);
  if (wLen > rb.maxAngularVelocity && wLen > 0.0f) w *= rb.maxAngularVelocity / wLen;
  body.setLinearVelocity(Bt(v));
  body.setAngularVelocity(Bt(w));
  body.activate(true);
  b.wasActive = true;
  s.velocity = v;
  s.angularVelocity = w;
  s.force = s.acceleration = s.impulse = s.velocityChange = Vec3(0.0f);
  s.torque = s.angularAcceleration = s.angularImpulse = s.angularVelocityChange = Vec3(0.0f);
  s.hasForces = s.velocityDirty = false;
  s.sleeping = false;
}

void PhysicsWorld::Impl::SyncStatic(ColliderRecord& r) {
  if (r.unmoved) return;
  TakeChain(r, bodiesGeneration);
  const Transform* t = r.transform;
  const Vec3 p = t->position();
  const Quat q = t->rotation();
  if (p == r.seenPos && q == r.seenRot) return;
  r.seenPos = p, r.seenRot = q;
  WakeAround(*r.object);
  r.object->setWorldTransform(StaticPose(r));
  world.updateSingleAabb(r.object.get());
  WakeAround(*r.object);
}

void PhysicsWorld::Impl::PlaceTriggers(BodyRecord& b) {
  const btTransform frame =
      b.kinematicTarget ? Bt(b.targetPos, b.targetRot) : b.body->getWorldTransform() * b.offsetInv;
  for (ColliderRecord* c : b.triggers) {
    c->local = LocalPose(*c, b);
    c->object->setWorldTransform(frame * c->local);
  }
}

// Sleeping bodies are not tested against what does not move; when a static collider
// appears, moves, changes or goes, the bodies around it wake up to notice.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (obj->getUserIndex() == kBodyObject) obj->activate();
      return true;
    }
  } waker;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - margin, hi + margin, waker);
}

void PhysicsWorld::Impl::ClearAllContacts() {
  filtersChanged = false;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  for (auto& b : bodies)
    if (b->inWorld) b->body->activate(true);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::SyncJoints() {
  for (auto& j : joints) {
    if (!j->joint) continue;
    if (!j->constraint && !j->broken && !BuildJoint(*j)) continue;
    if (j->constraint) PushJointValues(*j);
  }
}

void PhysicsWorld::Impl::DropJoint(JointRecord& j) {
  if (j.constraint) {
    world.removeConstraint(j.constraint.get());
    // A body held still by the joint may be asleep; it must notice it is free.
    if (j.own) j.own->body->activate(true);
    if (j.connected) j.connected->body->activate(true);
  }
  j.constraint.reset();
  j.own = j.connected = nullptr;
}

namespace {

btTransform JointFrame(const Joint& joint, const Vec3& secondary) {
  const Transform* t = joint.transform();
  Vec3 x = t->TransformDirection(joint.axis);
  if (glm::length(x) < 1e-6f) x = Vec3(1, 0, 0);
  x = glm::normalize(x);
  Vec3 y = t->TransformDirection(secondary);
  y -= x * glm::dot(x, y);
  if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  y = glm::normalize(y - x * glm::dot(x, y));
  const Vec3 z = glm::cross(x, y);
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  return btTransform(basis, Bt(t->TransformPoint(joint.anchor)));
}

}  // namespace

bool PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
  Joint& joint = *j.joint;
  BodyRecord* own = FindBody(joint.transform());
  if (!own || own->rb->transform() != joint.transform() || !own->inWorld) return false;
  BodyRecord* other = nullptr;
  if (Rigidbody* cb = joint.connectedBody.get()) {
    other = cb->link().record;
    if (!other || !other->inWorld) return false;
  } else if (j.wantedConnected) {
    j.broken = true;  // its connected body is gone
    return false;
  }
  auto* hinge = dynamic_cast<HingeJoint*>(&joint);
  auto* config = dynamic_cast<ConfigurableJoint*>(&joint);
  const btTransform frame = JointFrame(joint, config ? config->secondaryAxis : Vec3(0, 1, 0));
  btRigidBody& a = *own->body;
  const btTransform inA = a.getWorldTransform().inverse() * frame;
  if (hinge) {
    const btVector3 axisA = inA.getBasis().getColumn(0);
    if (other) {
      const btTransform inB = other->body->getWorldTransform().inverse() * frame;
      j.constraint = std::make_unique<btHingeConstraint>(
          a, *other->body, inA.getOrigin(), inB.getOrigin(), axisA, inB.getBasis().getColumn(0));
    } else {
      j.constraint = std::make_unique<btHingeConstraint>(a, inA.getOrigin(), axisA);
    }
    j.useLimits = !hinge->useLimits;  // forces the first push
  } else if (config) {
    // The connected body (or the world) is Bullet's A, so positions read as this
    // body's anchor relative to the connected one.
    if (other) {
      const btTransform inB = other->body->getWorldTransform().inverse() * frame;
      j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*other->body, a, inB, inA);
    } else {
      j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, inA);
    }
    j.motion.fill(-1);
  } else {
    return false;
  }
  j.own = own;
  j.connected = other;
  j.wantedConnected = other != nullptr;
  world.addConstraint(j.constraint.get(), !joint.enableCollision);
  a.activate(true);
  return true;
}

void PhysicsWorld::Impl::PushJointValues(JointRecord& j) {
  if (auto* hinge = dynamic_cast<HingeJoint*>(j.joint)) {
    if (hinge->useLimits == j.useLimits && hinge->limits.min == j.limits.min &&
        hinge->limits.max == j.limits.max)
      return;
    j.useLimits = hinge->useLimits;
    j.limits = hinge->limits;
    auto* c = static_cast<btHingeConstraint*>(j.constraint.get());
    if (j.useLimits)
      c->setLimit(glm::radians(j.limits.min), glm::radians(j.limits.max));
    else
      c->setLimit(1.0f, -1.0f);
    return;
  }
  auto* cj = dynamic_cast<ConfigurableJoint*>(j.joint);
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
  const std::array<int, 6> motion{int(cj->xMotion),        int(cj->yMotion),
                                  int(cj->zMotion),        int(cj->angularXMotion),
                                  int(cj->angularYMotion), int(cj->angularZMotion)};
  const std::array<float, 5> ang{cj->lowAngularXLimit.limit, cj->highAngularXLimit.limit,
                                 cj->angularYLimit.limit, cj->angularZLimit.limit, 0.0f};
  if (motion != j.motion || ang != j.angularLimits || cj->linearLimit.limit != j.linearLimit) {
    j.motion = motion, j.angularLimits = ang, j.linearLimit = cj->linearLimit.limit;
    const float l = std::abs(j.linearLimit);
    auto range = [](int m, float lo, float hi, btScalar& outLo, btScalar& outHi) {
      const auto mm = static_cast<ConfigurableJointMotion>(m);
      if (mm == ConfigurableJointMotion::Locked) outLo = outHi = 0.0f;
      if (mm == ConfigurableJointMotion::Limited) outLo = lo, outHi = hi;
      if (mm == ConfigurableJointMotion::Free) outLo = 1.0f, outHi = -1.0f;
    };
    btVector3 lo, hi;
    for (int i = 0; i < 3; ++i) range(motion[static_cast<std::size_t>(i)], -l, l, lo[i], hi[i]);
    c->setLinearLowerLimit(lo);
    c->setLinearUpperLimit(hi);
    const float yz[2] = {glm::radians(std::abs(ang[2])), glm::radians(std::abs(ang[3]))};
    range(motion[3], glm::radians(ang[0]), glm::radians(ang[1]), lo[0], hi[0]);
    range(motion[4], -yz[0], yz[0], lo[1], hi[1]);
    range(motion[5], -yz[1], yz[1], lo[2], hi[2]);
    c->setAngularLowerLimit(lo);
    c->setAngularUpperLimit(hi);
  }
  const std::array<JointDrive, 3> drives{cj->xDrive, cj->yDrive, cj->zDrive};
  bool changed = cj->targetPosition != j.target;
  for (int i = 0; i < 3; ++i) {
    const JointDrive& d = drives[static_cast<std::size_t>(i)];
    JointDrive& was = j.drives[static_cast<std::size_t>(i)];
    if (d.positionSpring == was.positionSpring && d.positionDamper == was.positionDamper &&
        !changed)
      continue;
    was = d;
    const bool on = d.positionSpring > 0.0f || d.positionDamper > 0.0f;
    c->enableSpring(i, on);
    c->setStiffness(i, d.positionSpring);
    c->setDamping(i, d.positionDamper);
    c->setEquilibriumPoint(i, cj->targetPosition[i]);
    changed = true;
  }
  if (!changed) return;
  j.target = cj->targetPosition;
  j.own->body->activate(true);
  if (j.connected) j.connected->body->activate(true);
}

// ---------------------------------------------------------------- after the step

void PhysicsWorld::Impl::WritePose(BodyRecord& b) {
  const btTransform t = b.body->getWorldTransform() * b.offsetInv;
  b.transform->SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
}

void PhysicsWorld::Impl::PullBodies() {
  written.clear();
  bool nested = false;
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    if (!b.rb || !b.inWorld) continue;
    Rigidbody::State& s = b.rb->state();
    if (b.kinematic) {
      s.velocity = ToVec(b.body->getLinearVelocity());
      s.angularVelocity = ToVec(b.body->getAngularVelocity());
      if (!b.kinematicTarget) continue;
      b.transform->SetPositionAndRotation(b.targetPos, b.targetRot);
    } else {
      const bool active = b.body->isActive();
      s.sleeping = !active;
      if (!active && !b.wasActive) continue;
      b.wasActive = active;
      btVector3 w = b.body->getAngularVelocity();
      const float max = b.rb->maxAngularVelocity;
      if (w.length2() > max * max) b.body->setAngularVelocity(w = w.normalized() * max);
      s.velocity = ToVec(b.body->getLinearVelocity());
      s.angularVelocity = ToVec(w);
      WritePose(b);
    }
    written.push_back(&b);
    nested |= b.depth > 0;
  }
  // A body under another body is written again once the one above is in place.
  if (nested) RewriteNested();
  for (BodyRecord* b : written) {
    b->seenPos = b->transform->position();
    b->seenRot = b->transform->rotation();
    b->kinematicTarget = false;
  }
  aabbsStale = true;
}

void PhysicsWorld::Impl::RewriteNested() {
  std::vector<BodyRecord*> inner;
  for (auto& b : bodies)
    if (b->rb && b->inWorld && b->depth > 0) inner.push_back(b.get());
  std::stable_sort(inner.begin(), inner.end(),
                   [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
  for (BodyRecord* b : inner) {
    if (b->kinematic && b->kinematicTarget)
      b->transform->SetPositionAndRotation(b->targetPos, b->targetRot);
    else if (!b->kinematic)
      WritePose(*b);
    if (std::find(written.begin(), written.end(), b) == written.end()) written.push_back(b);
  }
}

namespace {

// The Bullet object that a collider's contacts are reported on.
const btCollisionObject* ObjectOf(const ColliderRecord& r) {
  if (r.inWorld) return r.object.get();
  return r.body ? r.body->body.get() : nullptr;
}

// Neither side can have moved: Bullet did not test the pair this step.
bool Frozen(const ContactPair& t) {
  const btCollisionObject* a = ObjectOf(*t.ra);
  const btCollisionObject* b = ObjectOf(*t.rb);
  return a && b && !a->isActive() && !b->isActive();
}

}  // namespace

void PhysicsWorld::Impl::FindTouches() {
  found.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0 || (!m->getBody0()->isActive() && !m->getBody1()->isActive())) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRecord* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      ColliderRecord* c1 = ColliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || !c0->collider || !c1->collider || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      // A solid contact counts from the step the solver first pushed on it.
      const bool touches = trigger
                               ? pt.getDistance() <= kTriggerContact
                               : pt.getDistance() <= kContactOffset || pt.getAppliedImpulse() > 0;
      if (!touches) continue;
      Found f;
      f.aIsBody0 = c0->id < c1->id;
      f.touch.ra = f.aIsBody0 ? c0 : c1;
      f.touch.rb = f.aIsBody0 ? c1 : c0;
      f.touch.a = f.touch.ra->id;
      f.touch.b = f.touch.rb->id;
      f.touch.trigger = trigger;
      f.manifold = m;
      f.order = static_cast<int>(found.size());
      if (!found.empty() && found.back().touch.SameKey(f.touch)) continue;
      found.push_back(f);
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.touch < y.touch || (x.touch.SameKey(y.touch) && x.order < y.order);
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Found& x, const Found& y) { return x.touch.SameKey(y.touch); }),
              found.end());
}

std::vector<PhysicsEvent> PhysicsWorld::Impl::ScanContacts() {
  FindTouches();
  std::vector<PhysicsEvent> events;
  auto event = [&](EventKind kind, const ContactPair& t) {
    events.push_back({kind, t.ra->collider, t.rb->collider, {}, {}});
  };
  now.clear();
  std::size_t i = 0, j = 0;
  while (i < touching.size() || j < found.size()) {
    if (i < touching.size() && j < found.size() && touching[i].SameKey(found[j].touch)) {
      if (found[j].touch.trigger) event(EventKind::TriggerStay, found[j].touch);
      now.push_back(found[j].touch);
      ++i, ++j;
    } else if (i < touching.size() && (j == found.size() || touching[i] < found[j].touch)) {
      // Pairs of sleeping bodies were not tested: they stay as they were.
      if (Frozen(touching[i]))
        now.push_back(touching[i]);
      else if (touching[i].trigger)
        event(EventKind::TriggerExit, touching[i]);
      ++i;
    } else {
      const Found& f = found[j++];
      now.push_back(f.touch);
      if (f.touch.trigger) {
        event(EventKind::TriggerEnter, f.touch);
        continue;
      }
      event(EventKind::CollisionEnter, f.touch);
      FillCollision(events.back().forA, *f.touch.ra, *f.touch.rb, *f.manifold, f.aIsBody0);
      FillCollision(events.back().forB, *f.touch.rb, *f.touch.ra, *f.manifold, !f.aIsBody0);
    }
  }
  std::swap(touching, now);
  return events;
}

void PhysicsWorld::Impl::FillCollision(Collision& out, ColliderRecord& self, ColliderRecord& other,
                                       const btPersistentManifold& m, bool selfIsBody0) const {
  Collider* oc = other.collider;
  out.collider = oc;
  out.gameObject = oc->gameObject();
  out.transform = oc->transform();
  out.rigidbody = other.body ? other.body->rb : nullptr;
  const Vec3 vSelf = self.body ? self.body->preStepVelocity : Vec3(0.0f);
  const Vec3 vOther = other.body ? other.body->preStepVelocity : Vec3(0.0f);
  out.relativeVelocity = vOther - vSelf;
  const float sign = selfIsBody0 ? 1.0f : -1.0f;
  for (int k = 0; k < m.getNumContacts(); ++k) {
    const btManifoldPoint& pt = m.getContactPoint(k);
    ColliderRecord* c0 = ColliderAt(m.getBody0(), pt.m_index0);
    ColliderRecord* c1 = ColliderAt(m.getBody1(), pt.m_index1);
    if ((selfIsBody0 ? c0 : c1) != &self || (selfIsBody0 ? c1 : c0) != &other) continue;
    ContactPoint cp;
    cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 towards body 0.
    cp.normal = ToVec(pt.m_normalWorldOnB) * sign;
    cp.separation = pt.getDistance();
    cp.thisCollider = self.collider;
    cp.otherCollider = oc;
    out.impulse += cp.normal * pt.getAppliedImpulse();
    out.contacts.push_back(cp);
  }
}

namespace {

bool Live(const Collider* c) {
  if (!c || !c->link().record) return false;
  const GameObject* g = c->gameObject();
  return g->ActiveInHierarchy() && !g->IsDestroying();
}

// Physics callbacks go to every behaviour on the object, enabled or not.
void SendTo(GameObject* g, EventKind kind, Collider& other, const Collision* collision) {
  for (std::size_t i = 0; i < g->components().size(); ++i) {
    auto* b = g->components()[i]->AsBehaviour();
    if (!b || !b->IsAlive() || !other.IsAlive() || g->IsDestroying()) continue;
    switch (kind) {
      case EventKind::TriggerEnter:
        b->OnTriggerEnter(other);
        break;
      case EventKind::TriggerStay:
        b->OnTriggerStay(other);
        break;
      case EventKind::TriggerExit:
        b->OnTriggerExit(other);
        break;
      case EventKind::CollisionEnter:
        b->OnCollisionEnter(*collision);
        break;
    }
  }
}

// To the collider's own object and to its body's object.
void Deliver(Collider& self, Collider& other, EventKind kind, const Collision* collision,
             Rigidbody* body) {
  GameObject* own = self.gameObject();
  SendTo(own, kind, other, collision);
  if (body && body->IsAlive() && body->gameObject() != own && self.IsAlive())
    SendTo(body->gameObject(), kind, other, collision);
}

}  // namespace

void PhysicsWorld::Impl::Dispatch(std::vector<PhysicsEvent>& events) {
  dispatching++;
  for (PhysicsEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    const bool exit = e.kind == EventKind::TriggerExit;
    // An exit still reaches the side that lives on when the other one went away.
    if (!a || !b || (!exit && (!Live(a) || !Live(b)))) continue;
    Rigidbody* bodyA =
        a->link().record && a->link().record->body ? a->link().record->body->rb : nullptr;
    Rigidbody* bodyB =
        b->link().record && b->link().record->body ? b->link().record->body->rb : nullptr;
    const Ref<Rigidbody> refA = bodyA, refB = bodyB;
    if (!exit || Live(a)) Deliver(*a, *b, e.kind, &e.forA, refA.get());
    if (e.a.get() && e.b.get() && (exit ? Live(b) : Live(a) && Live(b)))
      Deliver(*b, *a, e.kind, &e.forB, refB.get());
    FlushExits();
  }
  dispatching--;
}

void PhysicsWorld::Impl::QueueExitsFor(std::uint64_t id, Collider& removed) {
  const bool report = !removed.gameObject()->IsDestroying();
  std::erase_if(touching, [&](const ContactPair& t) {
    if (t.a != id && t.b != id) return false;
    if (report && t.trigger) {
      Collider* other = (t.a == id ? t.rb : t.ra)->collider;
      pendingExits.push_back({EventKind::TriggerExit, other, &removed, {}, {}});
    }
    return true;
  });
}

void PhysicsWorld::Impl::FlushExits() {
  while (!pendingExits.empty()) {
    std::vector<PhysicsEvent> batch = std::move(pendingExits);
    pendingExits.clear();
    for (PhysicsEvent& e : batch) {
      Collider* receiver = e.a.get();
      Collider* removed = e.b.get();
      if (!receiver || !removed || !Live(receiver)) continue;
      Rigidbody* body = receiver->link().record->body ? receiver->link().record->body->rb : nullptr;
      dispatching++;
      Deliver(*receiver, *removed, EventKind::TriggerExit, nullptr, body);
      dispatching--;
    }
  }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::Impl::PrepareQuery() {
  if (structureDirty) Sync(false);
  if (aabbsStale) {
    world.updateAabbs();
    aabbsStale = false;
  }
}

bool PhysicsWorld::Impl::Accepts(const ColliderRecord* r, int mask, bool triggers) const {
  if (!r || !r->collider) return false;
  if (r->trigger && !triggers) return false;
  return (mask & (1 << r->layer)) != 0;
}

btTransform PhysicsWorld::Impl::ShapeWorld(const ColliderRecord& r) const {
  if (!r.body || r.trigger) return r.object->getWorldTransform();
  const btTransform bodyWorld = r.body->body->getWorldTransform();
  if (!r.body->compound) return bodyWorld;
  for (std::size_t i = 0; i < r.body->solids.size(); ++i)
    if (r.body->solids[i] == &r)
      return bodyWorld * r.body->compound->getChildTransform(static_cast<int>(i));
  return bodyWorld;
}

bool PhysicsWorld::Impl::ContainsPoint(const ColliderRecord& r, const btVector3& p) const {
  const btVector3 l = ShapeWorld(r).inverse() * p;
  const btCollisionShape* s = r.shape.get();
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return std::abs(l.x()) < h.x() && std::abs(l.y()) < h.y() && std::abs(l.z()) < h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return l.length() < static_cast<const btSphereShape*>(s)->getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(s);
      const int up = c->getUpAxis();
      btVector3 q(0, 0, 0);  // the closest point of the capsule's core segment
      q[up] = std::clamp(l[up], -c->getHalfHeight(), c->getHalfHeight());
      return (l - q).length() < c->getRadius();
    }
    default:
      return false;
  }
}

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
  const PhysicsWorld::Impl& w;
  int mask;
  bool triggers;
  bool all;
  btVector3 from, to;
  struct Hit {
    float fraction;
    ColliderRecord* collider;
    btVector3 normal;
  };
  std::vector<Hit> hits;

  RayCallback(const PhysicsWorld::Impl& world, int m, bool t, bool a, btVector3 f, btVector3 e)
      : w(world), mask(m), triggers(t), all(a), from(f), to(e) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (s.single) return w.Accepts(s.single, mask, triggers);
    return s.body != nullptr && !s.body->solids.empty();
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = ColliderAt(r.m_collisionObject, child);
    if (!w.Accepts(c, mask, triggers) || w.ContainsPoint(*c, from)) return m_closestHitFraction;
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      hits.push_back({r.m_hitFraction, c, n});
      return m_closestHitFraction;
    }
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, {r.m_hitFraction, c, n});
    return m_closestHitFraction;
  }
};

RaycastHit MakeHit(const RayCallback::Hit& h, const Vec3& origin, const Vec3& dir, float length) {
  RaycastHit hit;
  hit.distance = h.fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(ToVec(h.normal));
  hit.collider = h.collider->collider;
  hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
  hit.transform = hit.collider->transform();
  return hit;
}

}  // namespace

// ================================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  if (dt <= 0.0f) return;
  w.stepDt = dt;
  w.Sync(true);
  Impl* outer = g_stepping;
  g_stepping = &w;
  w.world.stepSimulation(dt, 0, dt);
  g_stepping = outer;
  w.steps++;
  w.PullBodies();
  std::vector<PhysicsEvent> events = w.ScanContacts();
  w.Dispatch(events);
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync(false);
  impl_->aabbsStale = true;
}

void PhysicsWorld::OnSceneUnloaded() {
  impl_->structureDirty = true;
  impl_->SweepRemoved();
  impl_->pendingExits.clear();
  std::erase_if(impl_->touching, [](const ContactPair& t) { return !t.ra->collider || !t.rb->collider; });
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->gravity = g; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool on) { impl_->queriesHitTriggers = on; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= LayerMask::kCount || b >= LayerMask::kCount) {
    LogError("Physics.IgnoreLayerCollision: layer numbers must be 0 to 31");
    return;
  }
  auto set = [&](int x, int y) {
    auto& row = impl_->layerIgnore[static_cast<std::size_t>(x)];
    row = ignore ? (row | (1u << y)) : (row & ~(1u << y));
  };
  set(a, b);
  set(b, a);
  impl_->filtersChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= LayerMask::kCount || b >= LayerMask::kCount) return false;
  return (impl_->layerIgnore[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  const auto key = PairKey(a.InstanceId(), b.InstanceId());
  if (ignore)
    impl_->ignoredPairs.insert(key);
  else
    impl_->ignoredPairs.erase(key);
  impl_->filtersChanged = true;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->ignoredPairs.count(PairKey(a.InstanceId(), b.InstanceId())) > 0;
}

void PhysicsWorld::ForgetIgnores(const Collider& c) {
  const std::uint64_t id = c.InstanceId();
  std::erase_if(impl_->ignoredPairs,
                [id](const auto& k) { return k.first == id || k.second == id; });
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0.0f)) return false;
  impl_->PrepareQuery();
  const Vec3 dir = direction / len;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  RayCallback cb(*impl_, layerMask, impl_->Triggers(triggers), false, from, to);
  impl_->world.rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  if (hit) *hit = MakeHit(cb.hits[0], origin, dir, length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0.0f)) return out;
  impl_->PrepareQuery();
  const Vec3 dir = direction / len;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  RayCallback cb(*impl_, layerMask, impl_->Triggers(triggers), true, from, to);
  impl_->world.rayTest(from, to, cb);
  // Nearest first, one hit per collider (a mesh reports every triangle it crosses).
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  std::set<const ColliderRecord*> seen;
  for (const auto& h : cb.hits)
    if (seen.insert(h.collider).second) out.push_back(MakeHit(h, origin, dir, length));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.PrepareQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const Impl& w;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::map<std::uint64_t, Collider*> found;  // by registration order
    Callback(const Impl& world, const btCollisionObject* p, int m, bool t)
        : w(world), probe(p), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (s.single) return w.Accepts(s.single, mask, triggers);
      return s.body != nullptr && !s.body->solids.empty();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      const bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* o = firstIsProbe ? w1 : w0;
      auto* c = static_cast<ColliderRecord*>(o->getCollisionShape()->getUserPointer());
      if (!c) c = ColliderAt(o->getCollisionObject(), firstIsProbe ? i1 : i0);
      if (cp.getDistance() <= 0.0f && w.Accepts(c, mask, triggers))
        found.emplace(c->order, c->collider);
      return 0.0f;
    }
  } cb(w, &probe, layerMask, w.Triggers(triggers));
  w.world.contactTest(&probe, cb);
  std::vector<Collider*> out;
  for (auto& [order, c] : cb.found) out.push_back(c);
  return out;
}

int PhysicsWorld::BodyCount() const {
  return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                        [](const auto& b) { return b->rb && b->inWorld; }));
}

int PhysicsWorld::ColliderCount() const {
  return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                        [](const auto& c) { return c->collider && c->built; }));
}

int PhysicsWorld::JointCount() const {
  return static_cast<int>(std::count_if(impl_->joints.begin(), impl_->joints.end(),
                                        [](const auto& j) { return j->constraint != nullptr; }));
}

std::uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Rigidbody& rb) {
  auto& link = rb.link();
  if (link.world) return;
  if (impl_->bodyByTransform.count(rb.transform())) {
    LogError("Rigidbody: '" + rb.gameObject()->name() +
             "' already has a Rigidbody; the second one is not simulated");
    return;
  }
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = &rb;
  rec->transform = rb.transform();
  rec->order = impl_->nextOrder++;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &rec->empty);
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserIndex(kBodyObject);
  rec->body->setUserPointer(rec.get());
  rec->body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  rec->kinematic = rb.isKinematic;
  rec->mass = rb.mass;
  link.world = this;
  link.record = rec.get();
  impl_->bodyByTransform[rb.transform()] = rec.get();
  impl_->bodiesGeneration++;
  impl_->bodies.push_back(std::move(rec));
  impl_->structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  auto& link = rb.link();
  if (!link.record) return;
  link.record->rb = nullptr;
  auto it = impl_->bodyByTransform.find(rb.transform());
  if (it != impl_->bodyByTransform.end() && it->second == link.record)
    impl_->bodyByTransform.erase(it);
  impl_->bodiesGeneration++;
  link = {};
  impl_->structureDirty = true;
}

void PhysicsWorld::Add(Collider& c) {
  auto& link = c.link();
  if (link.world) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  rec->transform = c.transform();
  rec->id = c.InstanceId();
  rec->order = impl_->nextOrder++;
  rec->layer = std::clamp(c.gameObject()->layer(), 0, LayerMask::kCount - 1);
  link.world = this;
  link.record = rec.get();
  impl_->colliders.push_back(std::move(rec));
  impl_->structureDirty = true;
}

void PhysicsWorld::Remove(Collider& c, bool report) {
  auto& link = c.link();
  if (!link.record) return;
  link.record->collider = nullptr;
  link = {};
  impl_->structureDirty = true;
  if (report) {
    impl_->QueueExitsFor(c.InstanceId(), c);
    if (!impl_->dispatching) impl_->FlushExits();
  } else {
    const std::uint64_t id = c.InstanceId();
    std::erase_if(impl_->touching, [id](const ContactPair& t) { return t.a == id || t.b == id; });
  }
}

void PhysicsWorld::Add(Joint& j) {
  auto& link = j.link();
  if (link.world) return;
  auto rec = std::make_unique<JointRecord>();
  rec->joint = &j;
  rec->order = impl_->nextOrder++;
  link.world = this;
  link.record = rec.get();
  impl_->joints.push_back(std::move(rec));
  impl_->structureDirty = true;
}

void PhysicsWorld::Remove(Joint& j) {
  auto& link = j.link();
  if (!link.record) return;
  link.record->joint = nullptr;
  link = {};
  impl_->structureDirty = true;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) {
  ColliderRecord* r = c.link().record;
  if (r && r->built) return r->body ? r->body->rb : nullptr;
  BodyRecord* b = impl_->FindBody(c.transform());
  return b ? b->rb : nullptr;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
  impl_->PrepareQuery();
  ColliderRecord* r = c.link().record;
  if (!r || !r->built || !r->shape) return Bounds{c.transform()->position(), Vec3(0.0f)};
  btVector3 lo, hi;
  r->shape->getAabb(impl_->ShapeWorld(*r), lo, hi);
  return Bounds{ToVec((lo + hi) * 0.5f), ToVec((hi - lo) * 0.5f)};
}

bool PhysicsWorld::JointConnected(const Joint& j) const {
  const JointRecord* r = j.link().record;
  return r && r->constraint != nullptr;
}

float PhysicsWorld::HingeAngle(const HingeJoint& j) const {
  const JointRecord* r = j.link().record;
  if (!r || !r->constraint) return 0.0f;
  return glm::degrees(static_cast<btHingeConstraint*>(r->constraint.get())->getHingeAngle());
}

}  // namespace engine
