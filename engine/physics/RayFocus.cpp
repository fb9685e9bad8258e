// Runs of short rays in one place (the autopilot's landing forecast casts eight at a
// time down one stretch of an arc). Bullet walks both of its trees from the root for
// every ray; here the leaves near the stretch are gathered once and each ray tests only
// those, with the very test the tree walk makes at a leaf and in the walk's order. A
// node's box holds its children's, and that test passes for a bigger box whenever it
// passes for a smaller one: the walk hands the ray exactly the leaves whose own box
// passes, so the same callbacks run in the same order.
#include "engine/physics/RayFocus.h"

#include <algorithm>

#include "engine/physics/BulletWorld.h"

namespace engine {

namespace physics_detail {

namespace {

// Leaves of one tree whose boxes touch `volume`, in the order the ray walk meets them
// (the second child is taken first).
void Gather(const btDbvt& tree, const btDbvtVolume& volume, std::vector<const btDbvtNode*>& stack,
            std::vector<const btDbvtNode*>& out) {
  if (!tree.m_root) return;
  stack.assign(1, tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!Intersect(node->volume, volume)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      out.push_back(node);
    }
  }
}

bool LeafPasses(const btDbvtNode& leaf, const btVector3& from, btBroadphaseRayCallback& cb,
                const btVector3& aabbMin, const btVector3& aabbMax) {
  btVector3 bounds[2];
  bounds[0] = leaf.volume.Mins() - aabbMax;
  bounds[1] = leaf.volume.Maxs() - aabbMin;
  btScalar tmin = 1.0f;
  return btRayAabb2(from, cb.m_rayDirectionInverse, cb.m_signs, bounds, tmin, 0.0f,
                    cb.m_lambda_max);
}

// Room around a gathered region for boxes that only just touch it.
constexpr btScalar kRegionMargin = 0.1f;

}  // namespace

void RayFocusBroadphase::Focus(const btVector3& lo, const btVector3& hi, btScalar margin) {
  const btVector3 m(margin, margin, margin);
  const btDbvtVolume volume = btDbvtVolume::FromMM(lo - m, hi + m);
  wide_.clear();
  Gather(m_sets[0], volume, stack_, wide_);
  Gather(m_sets[1], volume, stack_, wide_);
  leaves_ = wide_;
  wideLo_ = lo_ = lo;
  wideHi_ = hi_ = hi;
  focused_ = true;
}

// A leaf that touches the smaller box touches the focus box too: picking them out of
// the focus's leaves, in their order, gives what gathering them from the trees gives.
bool RayFocusBroadphase::Narrow(const btVector3& lo, const btVector3& hi, btScalar margin) {
  for (int i = 0; i < 3; ++i)
    if (!(lo[i] >= wideLo_[i] && hi[i] <= wideHi_[i])) return false;
  if (!focused_) return false;
  const btVector3 m(margin, margin, margin);
  const btDbvtVolume volume = btDbvtVolume::FromMM(lo - m, hi + m);
  leaves_.clear();
  for (const btDbvtNode* leaf : wide_)
    if (Intersect(leaf->volume, volume)) leaves_.push_back(leaf);
  lo_ = lo;
  hi_ = hi;
  return true;
}

btBroadphaseProxy* RayFocusBroadphase::createProxy(const btVector3& aabbMin,
                                                   const btVector3& aabbMax, int shapeType,
                                                   void* userPtr, int collisionFilterGroup,
                                                   int collisionFilterMask,
                                                   btDispatcher* dispatcher) {
  focused_ = false;
  return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                       collisionFilterMask, dispatcher);
}

void RayFocusBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  focused_ = false;
  if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) FixedTreeMayChange();
  if (proxy == found_) found_ = nullptr;
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void RayFocusBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                 const btVector3& aabbMax, btDispatcher* dispatcher) {
  focused_ = false;
  // A proxy of the fixed tree that moves goes over to the dynamic one.
  if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) FixedTreeMayChange();
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void RayFocusBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  focused_ = false;
  // The pass moves the proxies of the next stage's list over to the fixed tree.
  if (m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) FixedTreeMayChange();
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void RayFocusBroadphase::resetPool(btDispatcher* dispatcher) {
  focused_ = false;
  FixedTreeMayChange();
  found_ = nullptr;
  btDbvtBroadphase::resetPool(dispatcher);
}

bool RayFocusBroadphase::Covers(const btVector3& from, const btVector3& to,
                                const btVector3& aabbMin, const btVector3& aabbMax) const {
  for (int i = 0; i < 3; ++i) {
    const btScalar lo = std::min(from[i], to[i]) + aabbMin[i];
    const btScalar hi = std::max(from[i], to[i]) + aabbMax[i];
    if (!(lo >= lo_[i] && hi <= hi_[i])) return false;
  }
  return true;
}

namespace {

// A ray callback that hands every leaf on but one.
struct AllBut final : btBroadphaseRayCallback {
  btBroadphaseRayCallback& to;
  const btBroadphaseProxy* skipped;
  AllBut(btBroadphaseRayCallback& cb, const btBroadphaseProxy* skip) : to(cb), skipped(skip) {
    m_rayDirectionInverse = cb.m_rayDirectionInverse;
    for (int i = 0; i < 3; ++i) m_signs[i] = cb.m_signs[i];
    m_lambda_max = cb.m_lambda_max;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    return proxy == skipped || to.process(proxy);
  }
};

}  // namespace

void RayFocusBroadphase::NextRayYesNo(const btBroadphaseProxy* first, const btScalar* closest) {
  yesNo_ = true;
  first_ = first;
  firstClosest_ = closest;
}

void RayFocusBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                 const btVector3& aabbMax) {
  const bool yesNo = yesNo_;
  const btBroadphaseProxy* first = first_;
  yesNo_ = false;
  first_ = nullptr;
  // A leaf the walk hands over is one whose box passes this test (see above).
  if (!first || !LeafPasses(*static_cast<const btDbvtProxy*>(first)->leaf, rayFrom, rayCallback,
                            aabbMin, aabbMax)) {
    RayTestLeaves(rayFrom, rayTo, rayCallback, aabbMin, aabbMax, yesNo);
    return;
  }
  ++firstTested_;
  rayCallback.process(first);
  if (*firstClosest_ == 0.0f) return;
  AllBut rest(rayCallback, first);
  RayTestLeaves(rayFrom, rayTo, rest, aabbMin, aabbMax, yesNo);
}

void RayFocusBroadphase::RayTestLeaves(const btVector3& rayFrom, const btVector3& rayTo,
                                       btBroadphaseRayCallback& rayCallback,
                                       const btVector3& aabbMin, const btVector3& aabbMax,
                                       bool yesNo) {
  if (focused_ && Covers(rayFrom, rayTo, aabbMin, aabbMax) &&
      SameAsTreeWalk(rayFrom, rayTo, rayCallback, aabbMin, aabbMax)) {
    ++focusedRays_;
    FocusedRayTest(rayFrom, rayCallback, aabbMin, aabbMax);
  } else if (yesNo && SameLeavesAsTreeWalk(rayFrom, rayTo, rayCallback, aabbMin, aabbMax)) {
    YesNoRayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  } else {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  }
}

namespace {

// How far around a yes/no ray the fixed tree's leaves are gathered: a vehicle's ground
// test moves less than this in many steps.
constexpr btScalar kRegionReach = 4.0f;

struct HandOver final : btDbvt::ICollide {
  btBroadphaseRayCallback& cb;
  explicit HandOver(btBroadphaseRayCallback& c) : cb(c) {}
  void Process(const btDbvtNode* leaf) override {
    cb.process(static_cast<const btBroadphaseProxy*>(leaf->data));
  }
};

}  // namespace

// The dynamic tree is walked as Bullet walks it; the fixed tree's leaves a ray's walk would
// meet touch the ray's box, and while the fixed tree holds the same leaves (with the same
// boxes) those near a region are the ones gathered for it: they are tested one by one with
// the walk's own test, in another order than the walk's.
void RayFocusBroadphase::YesNoRayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                      btBroadphaseRayCallback& cb, const btVector3& aabbMin,
                                      const btVector3& aabbMax) {
  btVector3 lo = rayFrom, hi = rayFrom;
  lo.setMin(rayTo);
  hi.setMax(rayTo);
  lo += aabbMin;
  hi += aabbMax;
  bool inside = regionVersion_ == fixedLeavesVersion_;
  for (int i = 0; i < 3 && inside; ++i) inside = lo[i] >= regionLo_[i] && hi[i] <= regionHi_[i];
  if (!inside) {
    const btVector3 reach(kRegionReach, kRegionReach, kRegionReach);
    regionLo_ = lo - reach;
    regionHi_ = hi + reach;
    region_.clear();
    // The margin keeps a leaf whose box only just misses the region's.
    const btVector3 m(kRegionMargin, kRegionMargin, kRegionMargin);
    Gather(m_sets[1], btDbvtVolume::FromMM(regionLo_ - m, regionHi_ + m), stack_, region_);
    regionVersion_ = fixedLeavesVersion_;
  }
  HandOver handOver(cb);
  m_sets[0].rayTestInternal(m_sets[0].m_root, rayFrom, rayTo, cb.m_rayDirectionInverse, cb.m_signs,
                            cb.m_lambda_max, aabbMin, aabbMax, walkStack_, handOver);
  for (const btDbvtNode* leaf : region_)
    if (LeafPasses(*leaf, rayFrom, cb, aabbMin, aabbMax))
      cb.process(static_cast<const btBroadphaseProxy*>(leaf->data));
}

void RayFocusBroadphase::FocusedRayTest(const btVector3& rayFrom, btBroadphaseRayCallback& cb,
                                        const btVector3& aabbMin, const btVector3& aabbMax) {
  for (const btDbvtNode* leaf : leaves_)
    if (LeafPasses(*leaf, rayFrom, cb, aabbMin, aabbMax))
      cb.process(static_cast<btBroadphaseProxy*>(leaf->data));
}

#ifndef NDEBUG
namespace {

// Notes the leaves a ray meets, cast as `like` is (its direction, signs and length).
struct LeafRecorder : btBroadphaseRayCallback {
  explicit LeafRecorder(const btBroadphaseRayCallback& like) {
    m_rayDirectionInverse = like.m_rayDirectionInverse;
    for (int i = 0; i < 3; ++i) m_signs[i] = like.m_signs[i];
    m_lambda_max = like.m_lambda_max;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    seen.push_back(proxy);
    return true;
  }
  std::vector<const btBroadphaseProxy*> seen;
};

}  // namespace
#endif

// Debug builds check every focused ray against the tree walk itself.
bool RayFocusBroadphase::SameAsTreeWalk([[maybe_unused]] const btVector3& rayFrom,
                                        [[maybe_unused]] const btVector3& rayTo,
                                        [[maybe_unused]] const btBroadphaseRayCallback& cb,
                                        [[maybe_unused]] const btVector3& aabbMin,
                                        [[maybe_unused]] const btVector3& aabbMax) {
#ifdef NDEBUG
  return true;
#else
  LeafRecorder walked(cb), focused(cb);
  btDbvtBroadphase::rayTest(rayFrom, rayTo, walked, aabbMin, aabbMax);
  FocusedRayTest(rayFrom, focused, aabbMin, aabbMax);
  if (walked.seen == focused.seen) return true;
  LogError("RayFocus: a focused ray met other leaves than the tree walk; focus dropped");
  focused_ = false;
  return false;
#endif
}

// Debug builds check that a yes/no ray meets the very leaves the tree walk meets.
bool RayFocusBroadphase::SameLeavesAsTreeWalk([[maybe_unused]] const btVector3& rayFrom,
                                              [[maybe_unused]] const btVector3& rayTo,
                                              [[maybe_unused]] const btBroadphaseRayCallback& cb,
                                              [[maybe_unused]] const btVector3& aabbMin,
                                              [[maybe_unused]] const btVector3& aabbMax) {
#ifdef NDEBUG
  return true;
#else
  LeafRecorder walked(cb), gathered(cb);
  btDbvtBroadphase::rayTest(rayFrom, rayTo, walked, aabbMin, aabbMax);
  YesNoRayTest(rayFrom, rayTo, gathered, aabbMin, aabbMax);
  std::sort(walked.seen.begin(), walked.seen.end());
  std::sort(gathered.seen.begin(), gathered.seen.end());
  if (walked.seen == gathered.seen) return true;
  LogError("RayFocus: a yes/no ray met other leaves than the tree walk");
  regionVersion_ = 0;
  return false;
#endif
}

}  // namespace physics_detail

namespace {

// What AnyColliderNear's finder says of the focus's leaves: whether a ray of this mask
// could be kept on any of them.
bool AnyAccepted(const PhysicsWorld::Impl& w, int layerMask, QueryTriggerInteraction triggers) {
  const bool withTriggers = w.Triggers(triggers);
  for (const btDbvtNode* leaf : w.broadphase.focusLeaves()) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (s.single ? w.Accepts(s.single, layerMask, withTriggers)
                 : (s.body != nullptr && !s.body->solids.empty()))
      return true;
  }
  return false;
}

}  // namespace

bool PhysicsWorld::FocusRays(const Vec3& lo, const Vec3& hi, int layerMask,
                             QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.PrepareQuery();
  w.broadphase.Focus(Bt(lo), Bt(hi), kNearMargin);
  if (AnyAccepted(w, layerMask, triggers)) return true;
  w.broadphase.EndFocus();
  return false;
}

bool PhysicsWorld::NarrowFocus(const Vec3& lo, const Vec3& hi, int layerMask,
                               QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.PrepareQuery();
  if (!w.broadphase.Narrow(Bt(lo), Bt(hi), kNearMargin))
    return FocusRays(lo, hi, layerMask, triggers);
  return AnyAccepted(w, layerMask, triggers);
}

void PhysicsWorld::EndFocus() { impl_->broadphase.EndFocus(); }

std::uint64_t PhysicsWorld::FocusedRayCount() const { return impl_->broadphase.focusedRays(); }

std::uint64_t PhysicsWorld::FirstTriedRayCount() const { return impl_->broadphase.firstTested(); }

}  // namespace engine
