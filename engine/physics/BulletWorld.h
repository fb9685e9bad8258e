// The Bullet backend's shared parts: the records that own the Bullet objects and the
// world's private state. Only the backend's own .cpp files include this.
#pragma once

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
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayFocus.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/scene/MeshRenderer.h"

namespace engine {

class BoxCollider;
class MeshCollider;
class SphereCollider;

namespace physics_detail {

// Contacts closer than this count as touching for collision callbacks (Bullet keeps
// points up to its breaking threshold, 0.02); triggers need a real overlap.
inline constexpr float kContactOffset = 0.01f;
inline constexpr float kTriggerContact = 0.0f;
// Longest ray Bullet is asked to cast; an infinite maxDistance means this.
inline constexpr float kLongestRay = 10000.0f;
// How far beyond a box AnyColliderNear looks, far more than rounding in a ray's test.
inline constexpr float kNearMargin = 0.1f;
// User index of a Bullet object: what its user pointer is.
inline constexpr int kBodyObject = 1;
inline constexpr int kColliderObject = 2;

inline btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion Bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform Bt(const Vec3& p, const Quat& q) { return btTransform(Bt(q), Bt(p)); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToQuat(const btQuaternion& q) {
  return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}
inline bool Same(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

inline std::pair<std::uint64_t, std::uint64_t> PairKey(std::uint64_t a, std::uint64_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// What the wrapper keeps of an object whose broadphase box moves (a static moved by code,
// a body, a body's trigger).
struct MovedBox {
  // The still static boxes near it: where its box may go before they are looked up
  // again, and which of them lie there.
  btDbvtVolume reach;
  std::uint64_t version = 0;  // the still boxes' version they were looked up in
  std::size_t seen = 0;       // still boxes there were then
  std::vector<int> slots;
  // What its last box update was worked out from and gave (known: Bullet took it).
  bool known = false;
  btTransform pose = btTransform::getIdentity();
  btTransform interpolation = btTransform::getIdentity();
  const btCollisionShape* shape = nullptr;
  int flags = 0;
  bool continuous = false;
  btScalar threshold = 0;
  std::uint64_t listing = 0;
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
  // The shape's own box at `pose`, when the last update worked it out (a static's wake
  // boxes come from it).
  bool shapeBoxKnown = false;
  btVector3 shapeLo{0, 0, 0}, shapeHi{0, 0, 0};
};

// One Transform between a body's collider and the body, with the local values that
// the collider's pose in the body and its scale were last worked out from.
struct PlacementLink {
  const Transform* transform = nullptr;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
};

struct ColliderRecord {
  // What every step's check reads first, kept together.
  Collider* collider = nullptr;  // null once removed
  Transform* transform = nullptr;
  BodyRecord* body = nullptr;  // the body it belongs to; null when static
  bool inWorld = false;
  bool trigger = false;
  bool unmoved = false;  // this step's check found the chain unchanged
  bool staticDirty = false;
  // The epoch in which a static collider's placement was last taken in: while its
  // Transform has no later change stamp and the set of bodies stays the same, nothing
  // about it moved.
  std::uint64_t takenEpoch = 0;
  std::uint64_t chainBodies = 0;
  // The collider as the class it is, for the boxes and balls nearly all of them are:
  // their values are compared without making a whole ColliderShape.
  const BoxCollider* box = nullptr;
  const SphereCollider* ball = nullptr;
  const MeshCollider* mesh = nullptr;
  bool watched = false;  // its shape and kind come from watched values only
  ColliderShape desc;
  Vec3 scale{1.0f};

  std::uint64_t id = 0;     // the collider's InstanceId: the key of pairs
  std::uint64_t order = 0;  // registration order in this world
  bool built = false;
  bool failed = false;  // its shape could not be made from these values
  bool hull = false;    // a mesh built as its convex hull
  int layer = 0;
  float volume = 0.0f;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and a body's triggers are objects of their own.
  std::unique_ptr<btCollisionObject> object;
  // Pose of the shape in the body's frame (attached) and what it was built from.
  btTransform local = btTransform::getIdentity();
  // An attached collider's way up to its body as `local` and `scale` were last found
  // to match it (placementBodies 0: not taken). While every link and the body's
  // scale are the same bits, so are they, and the body is still its owner.
  std::vector<PlacementLink> placement;
  Vec3 placementBodyScale{1.0f};
  std::uint64_t placementBodies = 0;
  // The sync epoch in which the links were last found or made to match the Transforms.
  std::uint64_t placementEpoch = 0;
  // The static collider's Transform as last taken in.
  Vec3 seenPos{0.0f};
  Quat seenRot{1.0f, 0.0f, 0.0f, 0.0f};
  // A static collider is "mobile" once code has moved it; until then its broadphase
  // box never changes and sits in the still boxes at `stillSlot`.
  bool mobile = false;
  int stillSlot = -1;
  int quietSlot = -1;              // its place among the quiet statics, when listed there
  std::unique_ptr<MovedBox> near;  // mobile statics and body triggers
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
  std::unique_ptr<MovedBox> near;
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

// One side of a Bullet object pair, as our records see it.
struct Side {
  BodyRecord* body = nullptr;        // the body it belongs to
  ColliderRecord* object = nullptr;  // set for static colliders and body triggers
  bool trigger = false;
  bool dynamic = false;
  ColliderRecord* single = nullptr;  // the only collider, when the object has one
};

inline Side SideOf(const btCollisionObject* o) {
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
inline ColliderRecord* ColliderAt(const btCollisionObject* o, int index) {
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

// A placement never taken (takenEpoch 0) has no stamp below it, so it never reads unchanged.
inline bool ChainUnchanged(const ColliderRecord& r, std::uint64_t bodiesGeneration) {
  return r.chainBodies == bodiesGeneration && r.transform->ChangeStamp() < r.takenEpoch;
}

inline void TakeChain(ColliderRecord& r, std::uint64_t bodiesGeneration, std::uint64_t epoch) {
  r.takenEpoch = epoch;
  r.chainBodies = bodiesGeneration;
}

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

// What each side of a collision that began is told.
struct CollisionSides {
  Collision forA, forB;
};

struct PhysicsEvent {
  EventKind kind;
  Ref<Collider> a, b;
  std::unique_ptr<CollisionSides> collision;  // collision enters only
};

}  // namespace physics_detail

using namespace physics_detail;

// Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms (4.4 MB,
// all of it cleared whenever a world is made, the race scene's included); a race keeps a
// few hundred at most. Past its pool Bullet allocates each one on its own.
inline btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  TriggerAwareConvexPairs triggerPairs;  // outlives the dispatcher that points at it
  btDefaultCollisionConfiguration config{CollisionPools()};
  btCollisionDispatcher dispatcher{&config};
  RayFocusBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  BroadphaseFilter filter;

  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<JointRecord>> joints;
  // Static colliders this sync's check found new, changed or moved, in collider order:
  // the others need nothing more this sync.
  std::vector<ColliderRecord*> staticWork;
  // The colliders split for the check: static ones in the world whose shape and kind come
  // from watched values (while no value or layer changed anywhere, only their placement
  // can have), and the rest; both in collider order. Listed again once any collider is
  // attached, detached or rebuilt, or colliders or bodies came.
  struct QuietStatic {
    const Transform* transform;
    std::uint64_t taken;  // the record's takenEpoch
    ColliderRecord* record;
  };
  std::vector<QuietStatic> quietStatics;
  std::uint64_t quietBodies = 0;  // the bodies' generation they were listed in
  std::vector<ColliderRecord*> otherColliders;
  std::vector<ColliderRecord*> movedQuiet;  // scratch: quiet statics whose placement changed
  bool quietListed = false;
  std::unordered_map<const Transform*, BodyRecord*> bodyByTransform;
  std::uint64_t bodiesGeneration = 0;  // goes up whenever a body joins or leaves
  std::uint64_t syncEpoch = 0;         // the Transform epoch the last sync began
  std::uint64_t nextOrder = 1;
  std::uint64_t steps = 0;
  std::uint64_t builds = 0;  // shapes, bodies and static objects (re)built
  // Slides' surfaces being made while the course is laid (MeshShapes.h).
  MeshShapesAhead meshShapesAhead;
  double solverSeconds = 0.0;
  std::uint64_t queryState = 0;  // goes up at every sync and step
  bool structureDirty = true;
  // Every collider's layer and values are read again at the next sync: set when things
  // came, or went other than a collider alone.
  bool readAll = true;
  bool filtersChanged = false;
  bool aabbsStale = false;
  // Layers are read again only after a layer changed somewhere or colliders came or
  // went, or every step while some collider's layer is out of range (it never matches).
  std::uint64_t layerChangesSeen = 0;
  std::uint64_t valueChangesSeen = 0;  // ColliderValueChanges() at the last sync
  bool layerOutOfRange = false;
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
  void ListQuiet();
  void CheckCollider(ColliderRecord& r, bool valuesChanged);
  void CheckMovedQuiet(ColliderRecord& r);
  void ReadLayer(ColliderRecord& r);
  bool StaticUnmoved(const ColliderRecord& r, bool valuesChanged) const;
  bool AttachedUnchanged(ColliderRecord& r, bool valuesChanged) const;
  bool PlacementSame(ColliderRecord& r) const;
  void TakePlacement(ColliderRecord& r) const;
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
  void WakeAround(const btDbvtVolume& a, const btDbvtVolume& b);
  static btDbvtVolume WakeBox(const btCollisionObject& o);
  static btDbvtVolume WakeBox(const btVector3& lo, const btVector3& hi);
  btDbvtVolume WakeBoxOf(const ColliderRecord& r) const;

  // Moved broadphase boxes, with the pair search Bullet makes for each done from what is
  // known of the boxes around it (PairSearch.cpp).
  void MoveStatic(ColliderRecord& r);
  void UpdateBox(btCollisionObject& o);
  bool UpdateRepeats(const btCollisionObject& o, const btDbvtProxy& proxy, const MovedBox& m) const;
  void RepeatUpdate(btDbvtProxy& proxy);
  void SetBox(btCollisionObject& o, btDbvtProxy& proxy, MovedBox& m);
  void ToCurrentStage(btDbvtProxy& proxy);
  void SearchPairs(btCollisionObject& o, btDbvtProxy& proxy, MovedBox& near);
  template <class Met>
  void ForStaticsAround(MovedBox& near, const btDbvtProxy& self, Met met);
  void AddFresh(btDbvtProxy& proxy);
  struct AwakeLeaf {
    btDbvtProxy* proxy;
    const BodyRecord* body;  // the body its object belongs to
  };
  const std::vector<AwakeLeaf>& BodyProxies();
  void AddStill(ColliderRecord& r);
  void DropStill(ColliderRecord& r);
  void ListStill();
  void ListMobiles();
  void CheckSearch(btDbvtProxy& proxy, int count);
  struct BoxUpdater final : DynamicsWorld::BoxUpdates {
    Impl& w;
    explicit BoxUpdater(Impl& impl) : w(impl) {}
    void Update(btCollisionObject& o) override { w.UpdateBox(o); }
  };
  BoxUpdater boxUpdater{*this};
  btHashedOverlappingPairCache* pairCache = nullptr;
  // Broadphase boxes of the static colliders code never moved, and their proxies (a gone
  // one's box is empty).
  std::vector<btDbvtVolume> stillBoxes;
  std::vector<btDbvtProxy*> stillProxies;
  std::size_t stillDead = 0;
  std::uint64_t stillVersion = 1;
  std::uint64_t fullWalksSeen = 0;
  std::vector<ColliderRecord*> mobiles;  // static colliders code has moved, in the world
  bool mobilesListed = false;
  std::vector<AwakeLeaf> bodyProxies;  // of the objects that can be awake
  std::uint64_t bodyProxiesListed = 0;
  std::vector<btDbvtProxy*> fresh;  // scratch: leaves a search pairs for the first time

  // After a step.
  void PullBodies();
  void RewriteNested();
  void WritePose(BodyRecord& b);
  std::vector<BodyRecord*> written;
  // The bodies in the world that are neither static nor kinematic, with their leaves: all
  // that waking touches (Bullet's activate leaves the others as they are). Listed again
  // after any body is added to the world, taken out or rebuilt.
  struct Wakeable {
    btRigidBody* body;
    const btDbvtProxy* proxy;
  };
  std::vector<Wakeable> wakeable;
  bool wakeableListed = false;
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

}  // namespace engine
