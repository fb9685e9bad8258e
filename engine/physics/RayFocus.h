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
  // The next ray is a yes/no ray: its answer does not depend on the order it meets leaves
  // in. `first` (if any) is tested before anything else when its box passes the ray's
  // test, and once *closest (the ray's closest hit fraction) is 0 the ray ends there
  // (Bullet's ray callback tests nothing more then); else the other leaves follow, those
  // of the fixed tree taken from what was gathered around an earlier such ray while that
  // tree holds the same leaves.
  void NextRayYesNo(const btBroadphaseProxy* first, const btScalar* closest);
  // Where a yes/no ray last found something (on a mesh: which triangle of which part),
  // kept until that proxy goes.
  // A mesh ridden along is found triangle after triangle: the last jump over more than a
  // neighbour is kept too.
  void RememberFound(const btBroadphaseProxy* proxy, int part, int triangle) {
    if (proxy != found_ || part != foundPart_ || triangle < 0)
      foundJump_ = 0;
    else if (triangle - foundTriangle_ > 1 || foundTriangle_ - triangle > 1)
      foundJump_ = triangle - foundTriangle_;
    found_ = proxy;
    foundPart_ = part;
    foundTriangle_ = triangle;
  }
  int foundJump() const { return foundJump_; }
  const btBroadphaseProxy* found() const { return found_; }
  int foundPart() const { return foundPart_; }
  int foundTriangle() const { return foundTriangle_; }
  // Rays that tested a `first` leaf so far, or were answered from it without a test.
  std::uint64_t firstTested() const { return firstTested_; }
  void CountAnsweredFromFound() { ++firstTested_; }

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
  void RayTestLeaves(const btVector3& rayFrom, const btVector3& rayTo,
                     btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                     const btVector3& aabbMax, bool yesNo);
  void YesNoRayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& cb,
                    const btVector3& aabbMin, const btVector3& aabbMax);
  bool SameLeavesAsTreeWalk(const btVector3& rayFrom, const btVector3& rayTo,
                            const btBroadphaseRayCallback& cb, const btVector3& aabbMin,
                            const btVector3& aabbMax);
  // Whatever may add a leaf to the fixed tree or take one from it.
  void FixedTreeMayChange() { ++fixedLeavesVersion_; }
  bool Covers(const btVector3& from, const btVector3& to, const btVector3& aabbMin,
              const btVector3& aabbMax) const;
  void FocusedRayTest(const btVector3& rayFrom, btBroadphaseRayCallback& cb,
                      const btVector3& aabbMin, const btVector3& aabbMax);
  bool SameAsTreeWalk(const btVector3& rayFrom, const btVector3& rayTo,
                      const btBroadphaseRayCallback& cb, const btVector3& aabbMin,
                      const btVector3& aabbMax);

  bool focused_ = false;
  std::uint64_t focusedRays_ = 0;
  std::uint64_t firstTested_ = 0;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  std::vector<const btDbvtNode*> leaves_;
  // What Focus gathered, for the box it was given.
  btVector3 wideLo_{0, 0, 0}, wideHi_{0, 0, 0};
  std::vector<const btDbvtNode*> wide_;
  std::vector<const btDbvtNode*> stack_;
  bool yesNo_ = false;
  const btBroadphaseProxy* first_ = nullptr;
  const btScalar* firstClosest_ = nullptr;
  // The fixed tree's leaves near [regionLo_, regionHi_], as of fixedLeavesVersion_.
  std::uint64_t fixedLeavesVersion_ = 1, regionVersion_ = 0;
  btVector3 regionLo_{0, 0, 0}, regionHi_{0, 0, 0};
  std::vector<const btDbvtNode*> region_;
  btAlignedObjectArray<const btDbvtNode*> walkStack_;
  const btBroadphaseProxy* found_ = nullptr;
  int foundPart_ = -1, foundTriangle_ = -1, foundJump_ = 0;
};

}  // namespace engine::physics_detail
