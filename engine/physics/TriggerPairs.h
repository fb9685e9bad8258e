#pragma once

// Bullet's narrow phase for pairs with a trigger on one side. A trigger asks only
// whether two shapes overlap, never how deep or along which normal; yet a convex pair
// whose cores overlap runs the expanding-polytope search for the penetration depth,
// most of a race's narrow phase (props resting inside their own trigger boxes, the
// vehicle's sensors inside the flip boxes). Trigger pairs get the same algorithm with a
// depth step that only says "overlapping": the same manifolds are made and dropped in
// the same order, solid pairs are untouched, and a trigger overlaps exactly when the
// full search would have found a point at or below zero distance.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// Penetration "depth" for trigger pairs: the cores overlap (the pair detector asks only
// then), so the shapes do; a point just below zero distance says so.
class OverlapOnlyDepth final : public btConvexPenetrationDepthSolver {
 public:
  bool calcPenDepth(btSimplexSolverInterface& simplexSolver, const btConvexShape* convexA,
                    const btConvexShape* convexB, const btTransform& transA,
                    const btTransform& transB, btVector3& v, btVector3& pa, btVector3& pb,
                    btIDebugDraw* debugDraw) override;
};

// Stands in the dispatcher's table for every pair of convex shapes that Bullet gives the
// general convex algorithm: a trigger pair gets it with the overlap-only depth, any other
// pair exactly what the configuration would have made.
class TriggerAwareConvexPairs final : public btCollisionAlgorithmCreateFunc {
 public:
  TriggerAwareConvexPairs();
  // Takes over the dispatcher's entries that point at the configuration's general
  // convex algorithm.
  void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override;

 private:
  btCollisionAlgorithmCreateFunc* general_ = nullptr;  // the configuration's own
  OverlapOnlyDepth overlapOnly_;
  btConvexConvexAlgorithm::CreateFunc forTriggers_;
};

}  // namespace engine::physics_detail
