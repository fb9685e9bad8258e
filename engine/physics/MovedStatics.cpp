// Static colliders that code moves every step (stunt boxes that follow the vehicle,
// beach balls, the gull). When Bullet's broadphase re-inserts a moved box it searches
// both of its trees for every leaf the box touches: it adds a pair for each leaf of a
// body (the filter refuses static with static) and counts every leaf it met. That
// search is most of what moving a static costs. The same result comes from what we
// know: the few leaves of bodies are tested one by one and added in the order the
// search would meet them, and the static leaves around are only counted, and only
// while the count can still matter.
#include "engine/physics/BulletWorld.h"

namespace engine {

namespace {

// How far a moved static's box may go before the still boxes near it are looked up again.
constexpr float kReach = 10.0f;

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
  btDbvtProxy& proxy = ProxyOf(*r.object);
  if (broadphase.m_deferedcollide) {  // Bullet searches in its own collide pass then
    world.updateSingleAabb(r.object.get());
    return;
  }
  // Bullet searches when the proxy leaves the fixed tree or its leaf is re-inserted,
  // which is when it counts an update done.
  const bool fixed = proxy.stage == btDbvtBroadphase::STAGECOUNT;
  const unsigned done = broadphase.m_updates_done;
  broadphase.m_deferedcollide = true;
  world.updateSingleAabb(r.object.get());
  broadphase.m_deferedcollide = false;
  if (fixed || done != broadphase.m_updates_done) PairMovedStatic(r, proxy);
}

// What btDbvtBroadphase::setAabb's search adds: a pair (tree leaf, moved leaf) for each
// body leaf that touches the moved leaf, the fixed tree's leaves first, and one to its
// count of new pairs for every leaf met. That count only decides how many pairs the
// next clean-up looks at: once it reaches the number of pairs, all of them (each leaf
// met adds one to the count and at most one pair), so counting can stop there.
void PhysicsWorld::Impl::PairMovedStatic(ColliderRecord& r, btDbvtProxy& proxy) {
  const btDbvtVolume& box = proxy.leaf->volume;
  nearBodies.clear();
  auto test = [&](btCollisionObject& o) {
    btDbvtProxy& p = ProxyOf(o);
    if (Intersect(p.leaf->volume, box))
      nearBodies.push_back({&p, p.stage == btDbvtBroadphase::STAGECOUNT});
  };
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    test(*b->body);
    for (ColliderRecord* c : b->triggers)
      if (c->inWorld) test(*c->object);
  }
  std::sort(nearBodies.begin(), nearBodies.end(), [](const Near& a, const Near& b) {
    if (a.fixed != b.fixed) return a.fixed;
    return MetBefore(a.proxy->leaf, b.proxy->leaf);
  });
  btOverlappingPairCache& pairs = *broadphase.m_paircache;
  for (const Near& n : nearBodies) {
    pairs.addOverlappingPair(n.proxy, &proxy);
    ++broadphase.m_newpairs;
  }
  const bool saturated = broadphase.m_newpairs >= pairs.getNumOverlappingPairs();
#ifdef NDEBUG
  if (saturated) return;
#endif
  const int statics = CountStaticsAround(r, box);
  if (!saturated) broadphase.m_newpairs += statics;
#ifndef NDEBUG
  CheckMovedStatic(proxy, statics);
#endif
}

// Static leaves other than r's own that touch box: the mobile ones tested one by one,
// the still ones from those found near r when it was last looked up.
int PhysicsWorld::Impl::CountStaticsAround(ColliderRecord& r, const btDbvtVolume& box) {
  // Listed again after a full walk (it may have moved a static's box) and when the gone
  // ones outnumber the others.
  if (world.FullWalks() != fullWalksSeen || (stillDead > 256 && stillDead * 2 > stillBoxes.size()))
    ListStill();
  if (!mobilesListed) ListMobiles();
  int count = 0;
  for (const ColliderRecord* m : mobiles)
    if (m != &r && Intersect(ProxyOf(*m->object).leaf->volume, box)) ++count;
  if (!r.near) r.near = std::make_unique<NearStill>();
  NearStill& n = *r.near;
  if (n.version != stillVersion || !n.reach.Contain(box)) {
    n.reach = box;
    n.reach.Expand(btVector3(kReach, kReach, kReach));
    n.version = stillVersion;
    n.seen = 0;
    n.slots.clear();
  }
  for (; n.seen < stillBoxes.size(); ++n.seen)
    if (Intersect(stillBoxes[n.seen], n.reach)) n.slots.push_back(static_cast<int>(n.seen));
  for (int slot : n.slots)
    if (Intersect(stillBoxes[static_cast<std::size_t>(slot)], box)) ++count;
  return count;
}

// A static collider just added to the world: its box stays as it is until it moves or goes.
void PhysicsWorld::Impl::AddStill(ColliderRecord& r) {
  if (r.mobile) {
    mobilesListed = false;
    return;
  }
  r.stillSlot = static_cast<int>(stillBoxes.size());
  stillBoxes.push_back(ProxyOf(*r.object).leaf->volume);
}

void PhysicsWorld::Impl::DropStill(ColliderRecord& r) {
  if (r.mobile) mobilesListed = false;
  if (r.stillSlot < 0) return;
  stillBoxes[static_cast<std::size_t>(r.stillSlot)] = Nothing();
  r.stillSlot = -1;
  ++stillDead;
}

void PhysicsWorld::Impl::ListStill() {
  fullWalksSeen = world.FullWalks();
  ++stillVersion;
  stillBoxes.clear();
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

// Debug builds search the trees as Bullet does and compare.
void PhysicsWorld::Impl::CheckMovedStatic(const btDbvtProxy& proxy, int statics) {
  struct Met : btDbvt::ICollide {
    std::vector<const btDbvtProxy*> bodies;
    int all = 0;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
      if (a == b) return;
      ++all;
      auto* p = static_cast<const btDbvtProxy*>(a->data);
      if (SideOf(static_cast<const btCollisionObject*>(p->m_clientObject)).body)
        bodies.push_back(p);
    }
  } met;
  for (btDbvt* tree : {&broadphase.m_sets[1], &broadphase.m_sets[0]})
    tree->collideTTpersistentStack(tree->m_root, proxy.leaf, met);
  bool same = met.all == statics + static_cast<int>(nearBodies.size()) &&
              met.bodies.size() == nearBodies.size();
  for (std::size_t i = 0; same && i < nearBodies.size(); ++i)
    same = met.bodies[i] == nearBodies[i].proxy;
  if (!same)
    LogError("PhysicsWorld: a moved static's pairs differ from Bullet's search (" +
             std::to_string(met.all) + " leaves met, " + std::to_string(statics) + " statics and " +
             std::to_string(nearBodies.size()) + " bodies found)");
}

}  // namespace engine
