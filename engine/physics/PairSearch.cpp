// Moved broadphase boxes. When Bullet's broadphase re-inserts a moved box it searches both
// of its trees for every leaf the box touches: it offers a pair (tree leaf, moved leaf) to
// the pair cache for each (the filter refuses static with static; a pair already there
// stays as it is) and counts every leaf it met. That search is most of what moving a box
// costs. The same result comes from what we know: the leaves of what can be awake are few
// and tested one by one, the static colliders code moves are tested one by one, and the
// still ones near a moved box are kept in a list per box; the pairs new to the cache are
// added in the order the search meets them.
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Identical.h"

namespace engine {

namespace {

// How far a moved box may go before the still boxes near it are looked up again.
constexpr float kReach = 16.0f;

btDbvtVolume Nothing() {
  const btScalar big = BT_LARGE_FLOAT;
  return btDbvtVolume::FromMM(btVector3(big, big, big), btVector3(-big, -big, -big));
}

int Depth(const btDbvtNode* n) {
  int d = 0;
  for (; n->parent; n = n->parent) ++d;
  return d;
}

// Whether Bullet's tree search meets leaf a before leaf b of the same tree: it takes a
// node's second child before its first.
bool MetBefore(const btDbvtNode* a, const btDbvtNode* b) {
  int da = Depth(a), db = Depth(b);
  for (; da > db; --da) a = a->parent;
  for (; db > da; --db) b = b->parent;
  while (a->parent != b->parent) a = a->parent, b = b->parent;
  return a == a->parent->childs[1];
}

bool InFixedTree(const btDbvtProxy* p) { return p->stage == btDbvtBroadphase::STAGECOUNT; }

// A shape's box at a pose: btBoxShape::getAabb worked out here for the boxes nearly every
// moved object is (the same steps on the same values), the shape's own call for the rest.
void ShapeBox(const btCollisionShape& s, const btTransform& t, btVector3& lo, btVector3& hi) {
  if (s.getShapeType() != BOX_SHAPE_PROXYTYPE) {
    s.getAabb(t, lo, hi);
    return;
  }
  const auto& box = static_cast<const btBoxShape&>(s);
  btTransformAabb(box.getHalfExtentsWithoutMargin(), box.getMarginNV(), t, lo, hi);
#ifndef NDEBUG
  btVector3 bulletLo, bulletHi;
  s.getAabb(t, bulletLo, bulletHi);
  if (!SameBytes(lo, bulletLo) || !SameBytes(hi, bulletHi))
    LogError("PhysicsWorld: a box shape's box differs from Bullet's");
#endif
}

btDbvtProxy& ProxyOf(btCollisionObject& o) {
  return *static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
}

}  // namespace

void PhysicsWorld::Impl::MoveStatic(ColliderRecord& r) {
  if (!r.mobile) {
    DropStill(r);
    r.mobile = true;
    mobilesListed = false;
  }
  UpdateBox(*r.object);
}

void PhysicsWorld::Impl::UpdateBox(btCollisionObject& o) {
  btDbvtProxy& proxy = ProxyOf(o);
  const int kind = o.getUserIndex();
  // Bullet searches in its own collide pass when deferred; objects not ours are left to it.
  if (broadphase.m_deferedcollide || !pairCache ||
      (kind != kBodyObject && kind != kColliderObject)) {
    world.updateSingleAabb(&o);
    return;
  }
  std::unique_ptr<MovedBox>& slot = kind == kBodyObject
                                        ? static_cast<BodyRecord*>(o.getUserPointer())->near
                                        : static_cast<ColliderRecord*>(o.getUserPointer())->near;
  if (!slot) slot = std::make_unique<MovedBox>();
  MovedBox& m = *slot;
  if (UpdateRepeats(o, proxy, m)) {
    RepeatUpdate(proxy);
    return;
  }
  // Bullet searches when the proxy leaves the fixed tree or its leaf is re-inserted,
  // which is when it counts an update done.
  const bool fixed = InFixedTree(&proxy);
  const unsigned calls = broadphase.m_updates_call, done = broadphase.m_updates_done;
  SetBox(o, proxy, m);
  m.known = fixed ? !InFixedTree(&proxy) : calls != broadphase.m_updates_call;
  m.pose = o.getWorldTransform();
  m.interpolation = o.getInterpolationWorldTransform();
  m.shape = o.getCollisionShape();
  m.flags = o.getCollisionFlags();
  m.continuous = world.getDispatchInfo().m_useContinuous;
  m.threshold = gContactBreakingThreshold;
  m.listing = world.Listings();
  m.lo = proxy.m_aabbMin, m.hi = proxy.m_aabbMax;
  if (fixed ? InFixedTree(&proxy) : done == broadphase.m_updates_done) return;
  SearchPairs(o, proxy, m);
}

// An update from the very poses, shape and flags the last one was worked out from gives the
// very box it gave. While the proxy's box is still that one and its leaf in the dynamic
// tree (the leaf holds that box), Bullet's update of it only counts a call and moves the
// proxy to the current stage's list.
bool PhysicsWorld::Impl::UpdateRepeats(const btCollisionObject& o, const btDbvtProxy& proxy,
                                       const MovedBox& m) const {
  // Whole objects are compared byte for byte, the vectors' unused fourth lanes too: a
  // difference there only costs the real update. The interpolation pose counts only for
  // a body that is neither static nor kinematic. A moved object's place differs first.
  const bool poseOnly =
      (m.flags & (btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) !=
      0;
  return m.known && SameBytes(o.getWorldTransform().getOrigin(), m.pose.getOrigin()) &&
         m.flags == o.getCollisionFlags() && m.shape == o.getCollisionShape() &&
         !InFixedTree(&proxy) && m.listing == world.Listings() &&
         m.continuous == world.getDispatchInfo().m_useContinuous &&
         Identical(m.threshold, gContactBreakingThreshold) &&
         SameBytes(o.getWorldTransform(), m.pose) &&
         (poseOnly || SameBytes(o.getInterpolationWorldTransform(), m.interpolation)) &&
         SameBytes(proxy.m_aabbMin, m.lo) && SameBytes(proxy.m_aabbMax, m.hi);
}

// btCollisionWorld::updateSingleAabb with the broadphase's search held back, the shape's
// own box kept; a box that stays inside its dynamic leaf is set as btDbvtBroadphase::setAabb
// would (its tree stays as it is).
void PhysicsWorld::Impl::SetBox(btCollisionObject& o, btDbvtProxy& proxy, MovedBox& m) {
  btVector3 lo, hi;
  ShapeBox(*o.getCollisionShape(), o.getWorldTransform(), lo, hi);
  m.shapeLo = lo, m.shapeHi = hi;
  m.shapeBoxKnown = true;
  const btScalar t = gContactBreakingThreshold;
  const btVector3 threshold(t, t, t);
  lo -= threshold;
  hi += threshold;
  if (world.getDispatchInfo().m_useContinuous &&
      o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject()) {
    btVector3 lo2, hi2;
    ShapeBox(*o.getCollisionShape(), o.getInterpolationWorldTransform(), lo2, hi2);
    lo2 -= threshold;
    hi2 += threshold;
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  if (!o.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
    // Bullet takes such an object out of the simulation (and says so).
    broadphase.m_deferedcollide = true;
    world.updateSingleAabb(&o);
    broadphase.m_deferedcollide = false;
    return;
  }
  if (!InFixedTree(&proxy)) {
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    const btDbvtVolume& leaf = proxy.leaf->volume;
    if (Intersect(leaf, box) && leaf.Contain(box)) {
      broadphase.EndFocus();
      ++broadphase.m_updates_call;
      ToCurrentStage(proxy);
      proxy.m_aabbMin = lo;
      proxy.m_aabbMax = hi;
      return;
    }
  }
  broadphase.m_deferedcollide = true;
  broadphase.setAabb(&proxy, lo, hi, &dispatcher);
  broadphase.m_deferedcollide = false;
}

// btDbvtBroadphase::setAabb for a box that stays inside its dynamic leaf: a call counted,
// the proxy taken off its stage's list and put at the head of the current stage's.
void PhysicsWorld::Impl::RepeatUpdate(btDbvtProxy& proxy) {
#ifndef NDEBUG
  // The box Bullet's update would work out (btCollisionWorld::updateSingleAabb).
  const btCollisionObject& o = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
  const btScalar t = gContactBreakingThreshold;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  lo -= btVector3(t, t, t), hi += btVector3(t, t, t);
  if (world.getDispatchInfo().m_useContinuous &&
      o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject()) {
    btVector3 lo2, hi2;
    o.getCollisionShape()->getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
    lo.setMin(lo2 - btVector3(t, t, t));
    hi.setMax(hi2 + btVector3(t, t, t));
  }
  if (!Identical(lo, proxy.m_aabbMin) || !Identical(hi, proxy.m_aabbMax) ||
      !proxy.leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi)))
    LogError("PhysicsWorld: a repeated box update differs from Bullet's");
#endif
  ++broadphase.m_updates_call;
  ToCurrentStage(proxy);
}

void PhysicsWorld::Impl::ToCurrentStage(btDbvtProxy& proxy) {
  btDbvtProxy*& from = broadphase.m_stageRoots[proxy.stage];
  if (proxy.links[0])
    proxy.links[0]->links[1] = proxy.links[1];
  else
    from = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
  proxy.stage = broadphase.m_stageCurrent;
  btDbvtProxy*& to = broadphase.m_stageRoots[proxy.stage];
  proxy.links[0] = nullptr;
  proxy.links[1] = to;
  if (to) to->links[0] = &proxy;
  to = &proxy;
}

// What btDbvtBroadphase::setAabb's search does. Its count of leaves met only decides how
// many pairs the next clean-up looks at: once it reaches the number of pairs, all of them
// (each leaf met adds one to the count and at most one pair), so a static box, which pairs
// with no static, stops counting static leaves there.
void PhysicsWorld::Impl::SearchPairs(btCollisionObject& o, btDbvtProxy& proxy, MovedBox& near) {
  const btDbvtVolume& box = proxy.leaf->volume;
  int count = 0;
  fresh.clear();
  // The filter (BroadphaseFilter) takes a pair whose sides belong to different bodies; a
  // static collider belongs to none.
  const BodyRecord* self = SideOf(&o).body;
  for (const AwakeLeaf& a : BodyProxies()) {
    if (a.proxy == &proxy || !Intersect(a.proxy->leaf->volume, box)) continue;
    ++count;
    if (a.body != self && !pairCache->findPair(a.proxy, &proxy)) fresh.push_back(a.proxy);
  }
  if (self) {
    ForStaticsAround(near, proxy, [&](btDbvtProxy* c) {
      ++count;
      if (!pairCache->findPair(c, &proxy)) fresh.push_back(c);
    });
    AddFresh(proxy);
    broadphase.m_newpairs += count;
#ifndef NDEBUG
    CheckSearch(proxy, count);
#endif
    return;
  }
  AddFresh(proxy);
  broadphase.m_newpairs += count;
  const bool saturated = broadphase.m_newpairs >= pairCache->getNumOverlappingPairs();
#ifdef NDEBUG
  if (saturated) return;
#endif
  int statics = 0;
  ForStaticsAround(near, proxy, [&](btDbvtProxy*) { ++statics; });
  if (!saturated) broadphase.m_newpairs += statics;
#ifndef NDEBUG
  CheckSearch(proxy, count + statics);
#endif
}

// Pairs new to the cache, in the order the search meets their leaves: the fixed tree's
// first.
void PhysicsWorld::Impl::AddFresh(btDbvtProxy& proxy) {
  if (fresh.size() > 1)
    std::sort(fresh.begin(), fresh.end(), [](const btDbvtProxy* a, const btDbvtProxy* b) {
      if (InFixedTree(a) != InFixedTree(b)) return InFixedTree(a);
      return MetBefore(a->leaf, b->leaf);
    });
  for (btDbvtProxy* c : fresh) pairCache->addOverlappingPair(c, &proxy);
}

// Static leaves other than self's that touch its box: the mobile ones tested one by one,
// the still ones from those found near the box when it was last looked up.
template <class Met>
void PhysicsWorld::Impl::ForStaticsAround(MovedBox& n, const btDbvtProxy& self, Met met) {
  const btDbvtVolume& box = self.leaf->volume;
  // Listed again after a full walk (it may have moved a static's box) and when the gone
  // ones outnumber the others.
  if (world.FullWalks() != fullWalksSeen || (stillDead > 256 && stillDead * 2 > stillBoxes.size()))
    ListStill();
  if (!mobilesListed) ListMobiles();
  for (ColliderRecord* m : mobiles) {
    btDbvtProxy* p = &ProxyOf(*m->object);
    if (p != &self && Intersect(p->leaf->volume, box)) met(p);
  }
  if (n.version != stillVersion || !n.reach.Contain(box)) {
    n.reach = box;
    n.reach.Expand(btVector3(kReach, kReach, kReach));
    n.version = stillVersion;
    n.seen = 0;
    n.slots.clear();
  }
  for (; n.seen < stillBoxes.size(); ++n.seen)
    if (Intersect(stillBoxes[n.seen], n.reach)) n.slots.push_back(static_cast<int>(n.seen));
  for (int slot : n.slots) {
    const auto i = static_cast<std::size_t>(slot);
    if (Intersect(stillBoxes[i], box)) met(stillProxies[i]);
  }
}

const std::vector<PhysicsWorld::Impl::AwakeLeaf>& PhysicsWorld::Impl::BodyProxies() {
  const std::vector<btCollisionObject*>& objects = world.Wakeable();
  if (bodyProxiesListed != world.Listings()) {
    bodyProxies.clear();
    for (btCollisionObject* o : objects) bodyProxies.push_back({&ProxyOf(*o), SideOf(o).body});
    bodyProxiesListed = world.Listings();
  }
  return bodyProxies;
}

// A static collider just added to the world: its box stays as it is until it moves or goes.
void PhysicsWorld::Impl::AddStill(ColliderRecord& r) {
  if (r.mobile) {
    mobilesListed = false;
    return;
  }
  btDbvtProxy& proxy = ProxyOf(*r.object);
  r.stillSlot = static_cast<int>(stillBoxes.size());
  stillBoxes.push_back(proxy.leaf->volume);
  stillProxies.push_back(&proxy);
}

void PhysicsWorld::Impl::DropStill(ColliderRecord& r) {
  if (r.mobile) mobilesListed = false;
  if (r.stillSlot < 0) return;
  const auto i = static_cast<std::size_t>(r.stillSlot);
  stillBoxes[i] = Nothing();
  stillProxies[i] = nullptr;
  r.stillSlot = -1;
  ++stillDead;
}

void PhysicsWorld::Impl::ListStill() {
  fullWalksSeen = world.FullWalks();
  ++stillVersion;
  stillBoxes.clear();
  stillProxies.clear();
  stillDead = 0;
  for (auto& c : colliders) {
    ColliderRecord& r = *c;
    r.stillSlot = -1;
    if (r.inWorld && !r.body && !r.mobile) AddStill(r);
  }
}

void PhysicsWorld::Impl::ListMobiles() {
  mobiles.clear();
  for (auto& c : colliders)
    if (c->inWorld && !c->body && c->mobile) mobiles.push_back(c.get());
  mobilesListed = true;
}

// Debug builds search the trees as Bullet does and compare: as many leaves met, every pair
// the filter takes in the cache, and the new ones added in the order they were met.
void PhysicsWorld::Impl::CheckSearch(btDbvtProxy& proxy, int count) {
  struct Met : btDbvt::ICollide {
    std::vector<btDbvtProxy*> leaves;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
      if (a != b) leaves.push_back(static_cast<btDbvtProxy*>(a->data));
    }
  } met;
  for (btDbvt* tree : {&broadphase.m_sets[1], &broadphase.m_sets[0]})
    tree->collideTTpersistentStack(tree->m_root, proxy.leaf, met);
  bool same = static_cast<int>(met.leaves.size()) == count;
  std::size_t next = 0;
  for (btDbvtProxy* p : met.leaves) {
    if (pairCache->needsBroadphaseCollision(p, &proxy) && !pairCache->findPair(p, &proxy))
      same = false;
    if (next < fresh.size() && fresh[next] == p) ++next;
  }
  const std::size_t alive = stillBoxes.size() - stillDead;
  const int leaves = broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves;
  same = same && next == fresh.size() &&
         static_cast<int>(alive + mobiles.size() + bodyProxies.size()) == leaves;
  if (!same)
    LogError("PhysicsWorld: a moved box's pairs differ from Bullet's search (" +
             std::to_string(met.leaves.size()) + " leaves met, " + std::to_string(count) +
             " found)");
}

}  // namespace engine
