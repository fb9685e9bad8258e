#include "engine/physics/TriggerPairs.h"

#include "engine/physics/BulletWorld.h"

namespace engine::physics_detail {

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

TriggerAwareConvexPairs::TriggerAwareConvexPairs() : forTriggers_(&overlapOnly_) {}

void TriggerAwareConvexPairs::Install(btCollisionDispatcher& dispatcher,
                                      btCollisionConfiguration& config) {
  // Two convex hulls always get the general convex algorithm.
  general_ = config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                    CONVEX_HULL_SHAPE_PROXYTYPE);
  auto* general = static_cast<btConvexConvexAlgorithm::CreateFunc*>(general_);
  forTriggers_.m_numPerturbationIterations = general->m_numPerturbationIterations;
  forTriggers_.m_minimumPointsPerturbationThreshold = general->m_minimumPointsPerturbationThreshold;
  for (int i = 0; i < CONCAVE_SHAPES_START_HERE; ++i)
    for (int j = 0; j < CONCAVE_SHAPES_START_HERE; ++j)
      if (config.getCollisionAlgorithmCreateFunc(i, j) == general_)
        dispatcher.registerCollisionCreateFunc(i, j, this);
}

btCollisionAlgorithm* TriggerAwareConvexPairs::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  const bool trigger =
      SideOf(body0->getCollisionObject()).trigger || SideOf(body1->getCollisionObject()).trigger;
  return (trigger ? &forTriggers_ : general_)->CreateCollisionAlgorithm(ci, body0, body1);
}

}  // namespace engine::physics_detail
