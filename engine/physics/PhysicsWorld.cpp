// The Bullet backend: the only place that sees Bullet types. Components keep their
// designer values and run-time state; records here own the Bullet objects and are
// rebuilt whenever a component's values no longer match what was built.
#include <chrono>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

namespace {

// Connects component registration, the fixed step and Bullet's collision callbacks. Add and Remove
// edit records and raise dirty flags; Step then syncs, simulates, copies poses back, scans
// contacts and dispatches events, in that order. Bullet's callbacks are plain function pointers
// with no context argument, so this pointer names the world inside stepSimulation, and it is null
// outside a step. NearCallback and ChildPairCallback read the layer and ignore rules through it.
PhysicsWorld::Impl* g_stepping = nullptr;

// Bullet's narrow phase calls this for each pair of boxes that overlap.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Bullet skips pairs of sleeping or static objects anyway; so do we, before any work.
  if (!o0->isActive() && !o1->isActive()) return;
  // With no world stepping there are no rules to ask, so the pair gets Bullet's normal contact
  // handling.
  const PairMode mode = g_stepping ? g_stepping->ModeOf(o0, o1) : PairMode::Contact;
  // A pair that stopped being allowed must not keep its old contact points, and a
  // trigger's points must all be this step's: Bullet keeps a deep point of a body
  // passing through for as long as the body moves along its normal. (A trigger pair of
  // two whole objects clears its own, whenever it runs again.)
  TriggerPairAlgorithm* own = TriggerAwareConvexPairs::Of(pair, mode == PairMode::Overlap);
  if (own) {
    // Returning here leaves the algorithm's earlier result standing, so a pair whose two
    // transforms have not changed costs no narrow-phase work.
    if (own->Unchanged(o0->getWorldTransform(), o1->getWorldTransform())) return;
    // What Bullet's near callback does for a pair with its algorithm, less the asking again.
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
      // defaultNearCallback makes this check itself, and this path bypasses it, so the
      // dispatcher's own veto has to be asked for here.
      if (!dispatcher.needsCollision(o0, o1)) return;
      const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0,
                                        o0->getWorldTransform(), -1, -1);
      const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1,
                                        o1->getWorldTransform(), -1, -1);
      btManifoldResult result(&w0, &w1);
      own->Run(&w0, &w1, info, &result);
      return;
    }
  }
  if (mode != PairMode::Contact && pair.m_algorithm && !own) {
    // The array is shared by all calls and resize(0) keeps its storage, so clearing pairs does not
    // allocate each time. It also means this callback must not run on two threads at once.
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
  // A skipped pair stays in the broadphase cache with its points cleared, so it can collide again
  // as soon as ModeOf allows it.
  if (mode != PairMode::Skip) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Per child of a compound body: the layer and pair rules for that one collider.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
  // The Bullet hooks that call this are process-wide, so it can run with no world stepping. Then,
  // or when a child shape carries no record, the children are let through.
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
  triggerPairs.Install(dispatcher, config);
  // These two hooks are globals shared by all worlds, which is why the callback finds its world
  // through g_stepping and not through captured state.
  gCompoundChildShapePairCallback = &ChildPairCallback;
  gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
  // Bullet now refreshes the boxes of active objects only, so a sleeping or static object that is
  // moved needs its box updated explicitly.
  world.setForceUpdateAllAabbs(false);
  pairCache = dynamic_cast<btHashedOverlappingPairCache*>(broadphase.getOverlappingPairCache());
  world.SetBoxUpdates(&boxUpdater);
  world.setGravity(Bt(gravity));
}

// Constraints go first because they refer to the bodies, then the objects leave the Bullet world
// while it still exists. Last, the surviving components' links are cleared, so a later Remove
// finds no record and returns without touching freed memory.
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
  // Remove(Collider) nulls this pointer but leaves the record in place, so a removed collider
  // stops colliding at once.
  if (!a.collider || !b.collider) return false;
  if ((a.body && !a.body->detectCollisions) || (b.body && !b.body->detectCollisions)) return false;
  // One row is enough because IgnoreLayerCollision keeps the table symmetric. For layers 3 and 5,
  // this tests bit 5 (value 32) of row 3. The shift relies on the layer being clamped to 0 to 31
  // when the collider is added.
  if (layerIgnore[static_cast<std::size_t>(a.layer)] & (1u << b.layer)) return false;
  if (!ignoredPairs.empty() && ignoredPairs.count(PairKey(a.id, b.id))) return false;
  return true;
}

// Gives the verdict for a whole pair of Bullet objects. A trigger against a plain collider,
// neither with a body, is skipped; give either one a body and the pair becomes Overlap, even if
// that body is not dynamic. Layer and ignore rules are settled here only if both sides are single
// colliders.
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

// ================================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// A dt of zero or less does nothing at all: no sync, no callbacks, no step counted. Poses are
// pulled and all events gathered before the first callback runs, so callbacks see Transforms from
// after the step, and what they add or remove cannot disturb the scan.
void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  if (dt <= 0.0f) return;
  w.stepDt = dt;
  w.Sync(true);
  // The previous value is restored afterwards, so a step started inside another world's step gives
  // that world its callbacks back.
  Impl* outer = g_stepping;
  g_stepping = &w;
  const auto solverStart = std::chrono::steady_clock::now();
  // Zero substeps makes Bullet take one step of exactly dt: 0.02 in gives one 0.02 step. A
  // positive maximum would bring in its time accumulator, and a call could then simulate nothing
  // or several steps.
  w.world.stepSimulation(dt, 0, dt);
  w.solverSeconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - solverStart).count();
  g_stepping = outer;
  w.steps++;
  // Raised before Dispatch, so callbacks that compare query numbers do not reuse an answer from
  // before the step.
  w.queryState++;
  w.PullBodies();
  std::vector<PhysicsEvent> events = w.ScanContacts();
  w.Dispatch(events);
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync(false);
  impl_->aabbsStale = true;
}

void PhysicsWorld::OnSceneUnloaded() {
  impl_->structureDirty = impl_->readAll = true;
  impl_->SweepRemoved();
  // Exits still queued are dropped undelivered, so nothing from the unloaded scene is reported
  // later.
  impl_->pendingExits.clear();
  std::erase_if(impl_->touching,
                [](const ContactPair& t) { return !t.ra->collider || !t.rb->collider; });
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
  // Writes one direction; both are set to keep the table symmetric. Ignoring layers 3 and 5 sets
  // bit 5 in row 3 and bit 3 in row 5. With a equal to b the same bit is written twice,
  // harmlessly.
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

// Keyed by instance id and not by record, so a pair can be set before either collider is
// registered, and it outlasts Remove(Collider) until ForgetIgnores is called.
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

// Tests the component as well as the world flag, because a removed Rigidbody's record can still be
// in the list with a null component.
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
std::uint64_t PhysicsWorld::BuildCount() const { return impl_->builds; }
double PhysicsWorld::SolverSeconds() const { return impl_->solverSeconds; }

std::uint64_t PhysicsWorld::QueryState() {
  // Pending changes are taken in first, so the number returned already accounts for them.
  impl_->PrepareQuery();
  return impl_->queryState;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Rigidbody& rb) {
  auto& link = rb.link();
  if (link.world) return;
  // One body per Transform. The rejected component keeps an empty link, so removing it later does
  // nothing.
  if (impl_->bodyByTransform.count(rb.transform())) {
    LogError("Rigidbody: '" + rb.gameObject()->name() +
             "' already has a Rigidbody; the second one is not simulated");
    return;
  }
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = &rb;
  rec->transform = rb.transform();
  rec->order = impl_->nextOrder++;
  // Mass 1 and the empty shape are starting values. There is no motion state, so poses are not
  // passed through one. The body is not put into the Bullet world here; the dirty flags leave that
  // to a later sync.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &rec->empty);
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserIndex(kBodyObject);
  rec->body->setUserPointer(rec.get());
  // Without this flag, adding the body to the Bullet world would overwrite its gravity with the
  // world's.
  rec->body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  rec->kinematic = rb.isKinematic;
  rec->mass = rb.mass;
  link.world = this;
  link.record = rec.get();
  impl_->bodyByTransform[rb.transform()] = rec.get();
  impl_->bodiesGeneration++;
  impl_->bodies.push_back(std::move(rec));
  impl_->structureDirty = impl_->readAll = true;
}

// Detaches the component at once but leaves the record, with a null component, for a later sweep.
// The Transform's entry is freed immediately, so a new Rigidbody can be added to the same
// Transform before that sweep.
void PhysicsWorld::Remove(Rigidbody& rb) {
  auto& link = rb.link();
  if (!link.record) return;
  link.record->rb = nullptr;
  auto it = impl_->bodyByTransform.find(rb.transform());
  if (it != impl_->bodyByTransform.end() && it->second == link.record)
    impl_->bodyByTransform.erase(it);
  impl_->bodiesGeneration++;
  link = {};
  impl_->structureDirty = impl_->readAll = true;
}

void PhysicsWorld::Add(Collider& c) {
  auto& link = c.link();
  if (link.world) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  rec->transform = c.transform();
  rec->id = c.InstanceId();
  rec->order = impl_->nextOrder++;
  // Keeps the layer usable as a table index and shift count: a layer of 40 is stored as 31.
  rec->layer = std::clamp(c.gameObject()->layer(), 0, LayerMask::kCount - 1);
  link.world = this;
  link.record = rec.get();
  impl_->colliders.push_back(std::move(rec));
  impl_->structureDirty = impl_->readAll = true;
  // A mesh's exact surface is made ahead, as the next step would make it.
  if (const auto* m = ComponentAs<MeshCollider>(&c); m && !m->convex)
    impl_->meshShapesAhead.Start(m->sharedMesh, c.transform()->lossyScale());
}

void PhysicsWorld::Remove(Collider& c, bool report) {
  auto& link = c.link();
  if (!link.record) return;
  link.record->collider = nullptr;
  link = {};
  // A collider that goes changes no other one's values or layer: swept, not all read.
  impl_->structureDirty = true;
  if (report) {
    impl_->QueueExitsFor(c.InstanceId(), c);
    // During dispatch the exits stay queued, so removing a collider inside a callback does not
    // start a nested round of callbacks.
    if (!impl_->dispatching) impl_->FlushExits();
  } else {
    const std::uint64_t id = c.InstanceId();
    // Without a report the touching pairs are forgotten here, so no exit is later derived from
    // them.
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
  impl_->structureDirty = impl_->readAll = true;
}

void PhysicsWorld::Remove(Joint& j) {
  auto& link = j.link();
  if (!link.record) return;
  link.record->joint = nullptr;
  link = {};
  impl_->structureDirty = impl_->readAll = true;
}

// A built record knows its body. Before that, the body is looked up from the Transform, so the
// answer is available ahead of the first sync.
Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) {
  ColliderRecord* r = c.link().record;
  if (r && r->built) return r->body ? r->body->rb : nullptr;
  BodyRecord* b = impl_->FindBody(c.transform());
  return b ? b->rb : nullptr;
}

bool PhysicsWorld::JointConnected(const Joint& j) const {
  const JointRecord* r = j.link().record;
  return r && r->constraint != nullptr;
}

// Bullet gives radians, so a quarter turn of about 1.571 comes back as 90. An unbuilt joint
// returns 0, the same as a hinge at rest; JointConnected tells them apart. The cast relies on a
// HingeJoint's record holding a btHingeConstraint.
float PhysicsWorld::HingeAngle(const HingeJoint& j) const {
  const JointRecord* r = j.link().record;
  if (!r || !r->constraint) return 0.0f;
  return glm::degrees(static_cast<btHingeConstraint*>(r->constraint.get())->getHingeAngle());
}

}  // namespace engine
