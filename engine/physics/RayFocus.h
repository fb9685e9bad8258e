// Bullet's tree broadphase with one addition for runs of short rays in one place: the
// leaves near a box are gathered once, and a ray lying inside that box tests only them.
// Only the backend's own .cpp files include this.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class RayFocusBroadphase final : public btDbvtBroadphase {
 public:
  // Gathers the leaves whose boxes touch [lo, hi] grown by `margin`, in the order
  // Bullet's own tree walk meets them, for rays lying inside [lo, hi].
  void Focus(const btVector3& lo, const btVector3& hi, btScalar margin);
  // Focuses on a box inside the focus box from the leaves gathered for it; false (and
  // nothing changed) when there is no focus or the box is not inside it.
  bool Narrow(const btVector3& lo, const btVector3& hi, btScalar margin);
  void EndFocus() { focused_ = false; }
  bool focused() const { return focused_; }
  const std::vector<const btDbvtNode*>& focusLeaves() const { return leaves_; }
  std::uint64_t focusedRays() const { return focusedRays_; }

  void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
               btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
               const btVector3& aabbMax) override;
  // Whatever changes a tree ends the focus: its leaves may be gone or have moved.
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void resetPool(btDispatcher* dispatcher) override;

 private:
  bool Covers(const btVector3& from, const btVector3& to, const btVector3& aabbMin,
              const btVector3& aabbMax) const;
  void FocusedRayTest(const btVector3& rayFrom, btBroadphaseRayCallback& cb,
                      const btVector3& aabbMin, const btVector3& aabbMax);
  bool SameAsTreeWalk(const btVector3& rayFrom, const btVector3& rayTo,
                      const btBroadphaseRayCallback& cb, const btVector3& aabbMin,
                      const btVector3& aabbMax);

  bool focused_ = false;
  std::uint64_t focusedRays_ = 0;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  std::vector<const btDbvtNode*> leaves_;
  // What Focus gathered, for the box it was given.
  btVector3 wideLo_{0, 0, 0}, wideHi_{0, 0, 0};
  std::vector<const btDbvtNode*> wide_;
  std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine::physics_detail
