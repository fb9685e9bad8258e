#include "engine/physics/TriggerPairs.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/BulletWorld.h"

namespace engine::physics_detail {

namespace {

// A child of a compound body is run by the compound's algorithm, which clears and
// fills all its children's points together.
bool WholeObject(const btCollisionObjectWrapper& w) {
  return w.getCollisionShape() == w.getCollisionObject()->getCollisionShape();
}

// Whether a sphere and a box overlap as the convex pair detector sees them: the
// sphere's centre against the box's core (its half extents less its margin), with the
// radius and the box's margin as the distance allowed. Undecided within a centimetre of
// touching, where rounding could tip the detector either way: there it runs itself.
enum class Verdict { Apart, Overlapping, Undecided };

Verdict SphereBox(const btCollisionObjectWrapper& sphere, const btCollisionObjectWrapper& box) {
  constexpr btScalar kBand = 0.01f;
  const auto* s = static_cast<const btSphereShape*>(sphere.getCollisionShape());
  const auto* b = static_cast<const btBoxShape*>(box.getCollisionShape());
  const btVector3 q = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
  const btVector3& core = b->getHalfExtentsWithoutMargin();
  btVector3 outside;
  for (int i = 0; i < 3; ++i) outside[i] = std::max(btFabs(q[i]) - core[i], btScalar(0));
  const btScalar gap = outside.length() - (s->getRadius() + b->getMargin());
  if (gap > kBand) return Verdict::Apart;
  if (gap < -kBand) return Verdict::Overlapping;
  return Verdict::Undecided;
}

// Two spheres as their pair detector sees them: centres against the sum of the radii.
Verdict SphereSphere(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
  constexpr btScalar kBand = 0.01f;
  const btScalar ra = static_cast<const btSphereShape*>(a.getCollisionShape())->getRadius();
  const btScalar rb = static_cast<const btSphereShape*>(b.getCollisionShape())->getRadius();
  const btVector3 d = a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin();
  const btScalar gap = d.length() - (ra + rb);
  if (gap > kBand) return Verdict::Apart;
  if (gap < -kBand) return Verdict::Overlapping;
  return Verdict::Undecided;
}

// Whether a point, in a box's frame, lies well inside the box (its half extents less the
// band: `inner`).
bool WellInside(const btVector3& p, const btVector3& inner) {
  return btFabs(p[0]) < inner[0] && btFabs(p[1]) < inner[1] && btFabs(p[2]) < inner[2];
}

// Whether a corner of a box (centre c, axes m times half extents h, in the other box's
// frame) lies well inside the other box (`inner` as for WellInside).
bool SomeCornerWellInside(const btVector3& c, const btMatrix3x3& m, const btVector3& h,
                          const btVector3& inner) {
  const btVector3 x = m.getColumn(0) * h[0], y = m.getColumn(1) * h[1], z = m.getColumn(2) * h[2];
  for (const btVector3& side : {c - x, c + x})
    for (const btVector3& edge : {side - y, side + y})
      if (WellInside(edge - z, inner) || WellInside(edge + z, inner)) return true;
  return false;
}

// Two boxes as the box pair detector sees them (sharp, margins included): apart when a
// face of either leaves a clear gap, overlapping when a centre or corner of either lies
// well inside the other. Undecided otherwise, and then the detector runs.
Verdict BoxBox(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
  constexpr btScalar kBand = 0.01f;
  const btVector3 ha =
      static_cast<const btBoxShape*>(a.getCollisionShape())->getHalfExtentsWithMargin();
  const btVector3 hb =
      static_cast<const btBoxShape*>(b.getCollisionShape())->getHalfExtentsWithMargin();
  const btMatrix3x3& basisA = a.getWorldTransform().getBasis();
  // r[i][j]: A's axis i against B's axis j; d: B's centre in A's frame, e: A's in B's.
  const btMatrix3x3 r = basisA.transposeTimes(b.getWorldTransform().getBasis());
  const btVector3 d =
      basisA.transpose() * (b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin());
  const btVector3 e = -(r.transpose() * d);
  for (int i = 0; i < 3; ++i) {
    const btScalar reachB =
        btFabs(r[i][0]) * hb[0] + btFabs(r[i][1]) * hb[1] + btFabs(r[i][2]) * hb[2];
    const btScalar reachA =
        btFabs(r[0][i]) * ha[0] + btFabs(r[1][i]) * ha[1] + btFabs(r[2][i]) * ha[2];
    if (btFabs(d[i]) - (ha[i] + reachB) > kBand || btFabs(e[i]) - (hb[i] + reachA) > kBand)
      return Verdict::Apart;
  }
  const btVector3 band(kBand, kBand, kBand);
  const btVector3 innerA = ha - band, innerB = hb - band;
  if (WellInside(d, innerA) || WellInside(e, innerB) || SomeCornerWellInside(d, r, hb, innerA) ||
      SomeCornerWellInside(e, r.transpose(), ha, innerB))
    return Verdict::Overlapping;
  return Verdict::Undecided;
}

Verdict Judge(const btCollisionObjectWrapper& body0, const btCollisionObjectWrapper& body1) {
  const int t0 = body0.getCollisionShape()->getShapeType();
  const int t1 = body1.getCollisionShape()->getShapeType();
  if (t0 == SPHERE_SHAPE_PROXYTYPE && t1 == BOX_SHAPE_PROXYTYPE) return SphereBox(body0, body1);
  if (t0 == BOX_SHAPE_PROXYTYPE && t1 == SPHERE_SHAPE_PROXYTYPE) return SphereBox(body1, body0);
  if (t0 == BOX_SHAPE_PROXYTYPE && t1 == BOX_SHAPE_PROXYTYPE) return BoxBox(body0, body1);
  if (t0 == SPHERE_SHAPE_PROXYTYPE && t1 == SPHERE_SHAPE_PROXYTYPE)
    return SphereSphere(body0, body1);
  return Verdict::Undecided;
}

}  // namespace

bool OverlapOnlyDepth::calcPenDepth(btSimplexSolverInterface& /*simplexSolver*/,
                                    const btConvexShape* /*convexA*/,
                                    const btConvexShape* /*convexB*/, const btTransform& transA,
                                    const btTransform& /*transB*/, btVector3& v, btVector3& pa,
                                    btVector3& pb, btIDebugDraw* /*debugDraw*/) {
  // Witness points a millimetre apart along the axis handed back: the pair detector
  // turns them into a point at -1 mm, which a trigger reads as "overlapping" and nothing
  // reads as a depth.
  v = btVector3(0.0f, -0.001f, 0.0f);
  pa = transA.getOrigin();
  pb = pa + v;
  return true;
}

// ---------------------------------------------------------------- the pair's algorithm

TriggerPairAlgorithm::TriggerPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           btCollisionAlgorithm* inner)
    : btCollisionAlgorithm(ci), inner_(inner) {}

TriggerPairAlgorithm::~TriggerPairAlgorithm() {
  // As the dispatcher frees an algorithm: the inner one drops its manifold now, when the
  // pair goes, as it would have on its own.
  inner_->~btCollisionAlgorithm();
  m_dispatcher->freeCollisionAlgorithm(inner_);
}

int TriggerPairAlgorithm::PointsOfAll() const {
  btManifoldArray manifolds;
  inner_->getAllContactManifolds(manifolds);
  int n = 0;
  for (int i = 0; i < manifolds.size(); ++i) n += manifolds[i]->getNumContacts();
  return n;
}

void TriggerPairAlgorithm::ClearPoints() {
  if (manifold_) return manifold_->clearManifold();
  btManifoldArray manifolds;
  inner_->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

void TriggerPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo& info,
                                            btManifoldResult* result) {
  // The shapes stay as they are for the pair's life (a changed collider leaves the
  // world and comes back as a new pair), so the poses decide what is found.
  if (Unchanged(body0->getWorldTransform(), body1->getWorldTransform())) return;
  Run(body0, body1, info, result);
}

void TriggerPairAlgorithm::Run(const btCollisionObjectWrapper* body0,
                               const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                               btManifoldResult* result) {
  // The first run is always the algorithm's own: it may make its manifold only then.
  const Verdict verdict = manifold_ ? Judge(*body0, *body1) : Verdict::Undecided;
  // Still well inside each other, with the one point that said so last time: that point
  // says so again (only whether a point lies at or below zero distance is read).
  const bool keep = verdict == Verdict::Overlapping && standIn_ && PointCount() == 1;
  if (!keep) {
    // A trigger's points are all this step's: Bullet keeps a deep point of a body
    // passing through for as long as the body moves along its normal.
    ClearPoints();
    standIn_ = false;
  }
  if (verdict == Verdict::Undecided) {
    inner_->processCollision(body0, body1, info, result);
  } else if (verdict == Verdict::Overlapping && !keep) {
    result->setPersistentManifold(manifold_);
    const btVector3 down(0.0f, -1.0f, 0.0f);
    result->addContactPoint(down, body1->getWorldTransform().getOrigin(), -0.001f);
    result->refreshContactPoints();
    standIn_ = PointCount() == 1;
  }
  if (!ran_) {
    btManifoldArray manifolds;
    inner_->getAllContactManifolds(manifolds);
    if (manifolds.size() == 1) manifold_ = manifolds[0];
  }
  ran_ = true;
  last0_ = body0->getWorldTransform();
  last1_ = body1->getWorldTransform();
  points_ = PointCount();
}

btScalar TriggerPairAlgorithm::calculateTimeOfImpact(btCollisionObject* body0,
                                                     btCollisionObject* body1,
                                                     const btDispatcherInfo& info,
                                                     btManifoldResult* result) {
  return inner_->calculateTimeOfImpact(body0, body1, info, result);
}

void TriggerPairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  inner_->getAllContactManifolds(manifolds);
}

// ---------------------------------------------------------------- the dispatcher's table

TriggerAwareConvexPairs::TriggerAwareConvexPairs() : forTriggers_(&overlapOnly_) {}

void TriggerAwareConvexPairs::Install(btCollisionDispatcher& dispatcher,
                                      btCollisionConfiguration& config) {
  config_ = &config;
  // Two convex hulls always get the general convex algorithm.
  general_ = config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                    CONVEX_HULL_SHAPE_PROXYTYPE);
  auto* general = static_cast<btConvexConvexAlgorithm::CreateFunc*>(general_);
  forTriggers_.m_numPerturbationIterations = general->m_numPerturbationIterations;
  forTriggers_.m_minimumPointsPerturbationThreshold = general->m_minimumPointsPerturbationThreshold;
  for (int i = 0; i < CONCAVE_SHAPES_START_HERE; ++i)
    for (int j = 0; j < CONCAVE_SHAPES_START_HERE; ++j)
      dispatcher.registerCollisionCreateFunc(i, j, this);
}

btCollisionAlgorithm* TriggerAwareConvexPairs::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  btCollisionAlgorithmCreateFunc* own = config_->getCollisionAlgorithmCreateFunc(
      body0->getCollisionShape()->getShapeType(), body1->getCollisionShape()->getShapeType());
  const bool trigger =
      SideOf(body0->getCollisionObject()).trigger || SideOf(body1->getCollisionObject()).trigger;
  if (!trigger) return own->CreateCollisionAlgorithm(ci, body0, body1);
  btCollisionAlgorithm* inner =
      (own == general_ ? &forTriggers_ : own)->CreateCollisionAlgorithm(ci, body0, body1);
  if (!inner || !WholeObject(*body0) || !WholeObject(*body1)) return inner;
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerPairAlgorithm));
  return new (memory) TriggerPairAlgorithm(ci, inner);
}

TriggerPairAlgorithm* TriggerAwareConvexPairs::Of(const btBroadphasePair& pair, bool trigger) {
  // As CreateCollisionAlgorithm decides: the broadphase's pairs are of whole objects.
  auto convex = [](const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)
        ->getCollisionShape()
        ->isConvex();
  };
  if (!trigger || !pair.m_algorithm || !convex(pair.m_pProxy0) || !convex(pair.m_pProxy1))
    return nullptr;
  return static_cast<TriggerPairAlgorithm*>(pair.m_algorithm);
}

}  // namespace engine::physics_detail
