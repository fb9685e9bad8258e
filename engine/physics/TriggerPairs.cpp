#include "engine/physics/TriggerPairs.h"

#include <cstring>
#include <typeinfo>

#include "engine/physics/BulletWorld.h"

namespace engine::physics_detail {

namespace {

// Bit for bit: a value that compares equal but differs in sign (0 and -0) could still
// steer the algorithm another way.
bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool SameBits(const btTransform& a, const btTransform& b) {
  for (int i = 0; i < 3; ++i)
    if (!SameBits(a.getBasis()[i], b.getBasis()[i])) return false;
  return SameBits(a.getOrigin(), b.getOrigin());
}

// A child of a compound body is run by the compound's algorithm, which clears and
// fills all its children's points together.
bool WholeObject(const btCollisionObjectWrapper& w) {
  return w.getCollisionShape() == w.getCollisionObject()->getCollisionShape();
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

bool TriggerPairAlgorithm::Unchanged(const btCollisionObjectWrapper& body0,
                                     const btCollisionObjectWrapper& body1) {
  return ran_ && SameBits(body0.getWorldTransform(), last0_) &&
         SameBits(body1.getWorldTransform(), last1_) && PointCount() == points_;
}

int TriggerPairAlgorithm::PointCount() {
  btManifoldArray manifolds;
  inner_->getAllContactManifolds(manifolds);
  int n = 0;
  for (int i = 0; i < manifolds.size(); ++i) n += manifolds[i]->getNumContacts();
  return n;
}

void TriggerPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo& info,
                                            btManifoldResult* result) {
  // The shapes stay as they are for the pair's life (a changed collider leaves the
  // world and comes back as a new pair), so the poses decide what is found.
  if (Unchanged(*body0, *body1)) return;
  // A trigger's points are all this step's: Bullet keeps a deep point of a body passing
  // through for as long as the body moves along its normal.
  btManifoldArray manifolds;
  inner_->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  inner_->processCollision(body0, body1, info, result);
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

bool TriggerAwareConvexPairs::ClearsItsOwnPoints(const btCollisionAlgorithm* algorithm) {
  return algorithm && typeid(*algorithm) == typeid(TriggerPairAlgorithm);
}

}  // namespace engine::physics_detail
