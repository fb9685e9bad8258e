#pragma once

// Bullet's narrow phase for pairs with a trigger on one side. A trigger asks only
// whether two shapes overlap, never how deep or along which normal, and only its
// manifold's points at or below zero distance are ever read. Several things follow:
// - a convex pair whose cores overlap need not run the expanding-polytope search for
//   the penetration depth (most of a race's narrow phase: props resting inside their own
//   trigger boxes, the vehicle's sensors inside the flip boxes);
// - a pair neither of whose sides moved since it last ran would find the very same
//   points again;
// - spheres and boxes well inside each other, or well apart, need no pair detector to
//   say so (two spheres, two boxes, a sphere and a box); only within a centimetre of
//   touching is the detector's own answer needed;
// - a pair found well inside again keeps the one point that said so the last time.
// Trigger pairs get Bullet's own algorithm for their shapes with these shortcuts; the
// same manifolds are made and dropped at the same moments, solid pairs are untouched.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>
#include <btBulletCollisionCommon.h>

#include <cstring>

namespace engine::physics_detail {

// Penetration "depth" for trigger pairs: the pair detector asks only once the cores
// overlap, so the shapes do; a point just below zero distance says so.
class OverlapOnlyDepth final : public btConvexPenetrationDepthSolver {
 public:
  bool calcPenDepth(btSimplexSolverInterface& simplexSolver, const btConvexShape* convexA,
                    const btConvexShape* convexB, const btTransform& transA,
                    const btTransform& transB, btVector3& v, btVector3& pa, btVector3& pb,
                    btIDebugDraw* debugDraw) override;
};

// A trigger pair of two whole objects: Bullet's algorithm for the two shapes, run again
// only when a side moved or turned, or its points were cleared, since it last ran. It
// clears its points itself before it runs.
class TriggerPairAlgorithm final : public btCollisionAlgorithm {
 public:
  TriggerPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* inner);
  ~TriggerPairAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override;
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Nothing it would find can have changed since it last ran (the near callback asks
  // before it sets up a run).
  bool Unchanged(const btTransform& pose0, const btTransform& pose1) const {
    return ran_ && SameBits(pose0, last0_) && SameBits(pose1, last1_) && PointCount() == points_;
  }
  // processCollision for a pair the caller found not Unchanged.
  void Run(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
           const btDispatcherInfo& info, btManifoldResult* result);

 private:
  // Bit for bit: a value that compares equal but differs in sign (0 and -0) could still
  // steer the algorithm another way.
  static bool SameBits(const btTransform& a, const btTransform& b) {
    for (int i = 0; i < 3; ++i)
      if (std::memcmp(a.getBasis()[i].m_floats, b.getBasis()[i].m_floats, 3 * sizeof(btScalar)))
        return false;
    return std::memcmp(a.getOrigin().m_floats, b.getOrigin().m_floats, 3 * sizeof(btScalar)) == 0;
  }
  int PointCount() const { return manifold_ ? manifold_->getNumContacts() : PointsOfAll(); }
  int PointsOfAll() const;
  void ClearPoints();

  btCollisionAlgorithm* inner_;
  // The inner algorithm's one manifold, once it has made it (it keeps it for the pair's
  // life); null for one with several.
  btPersistentManifold* manifold_ = nullptr;
  bool ran_ = false;
  bool standIn_ = false;  // its one point is the one it put there for "overlapping"
  int points_ = 0;        // what the manifolds held when it last ran
  btTransform last0_, last1_;
};

// Stands in the dispatcher's table for every pair of convex shapes: a trigger pair gets
// the shortcuts above, any other pair exactly what the configuration would have made.
class TriggerAwareConvexPairs final : public btCollisionAlgorithmCreateFunc {
 public:
  TriggerAwareConvexPairs();
  void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override;

  // The pair's own trigger algorithm (the near callback leaves its points to it), or
  // null: what this table made for a pair of two convex objects with a trigger between
  // them. Told by the pair, not by the algorithm's type, so Bullet builds without run-time
  // type information serve too.
  static TriggerPairAlgorithm* Of(const btBroadphasePair& pair, bool trigger);

 private:
  btCollisionConfiguration* config_ = nullptr;
  btCollisionAlgorithmCreateFunc* general_ = nullptr;  // the configuration's convex one
  OverlapOnlyDepth overlapOnly_;
  btConvexConvexAlgorithm::CreateFunc forTriggers_;
};

}  // namespace engine::physics_detail
