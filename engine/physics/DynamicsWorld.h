// Bullet's dynamics world, with the walk over every object that each step and each
// query after a step makes to update the boxes of the awake ones cut to the objects
// that can be awake at all.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

// Bullet updates the broadphase box of every active object, in the order of its list
// of objects. Static colliders (static, not kinematic, no rigid body) are put to sleep
// when added and nothing wakes a static object, so they are left out of that walk: the
// same boxes are updated in the same order. The walk that saves the kinematic bodies'
// motion before a step skips them too (they are no rigid bodies).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Who updates an awake object's broadphase box in the short walk (Bullet's own
  // updateSingleAabb when unset).
  struct BoxUpdates {
    virtual void Update(btCollisionObject& o) = 0;

   protected:
    ~BoxUpdates() = default;
  };
  void SetBoxUpdates(BoxUpdates* updates) { updates_ = updates; }
  // The objects that can be awake, in Bullet's list order, and how many times the list
  // was made (it is made again after any object came or went).
  const std::vector<btCollisionObject*>& Wakeable() {
    if (!listed_) ListWakeable();
    return wakeable_;
  }
  std::uint64_t Listings() const { return listings_; }

  void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^
                                     btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void updateAabbs() override;
  // Times Bullet's full walk ran (it may update the box of an awake static collider).
  std::uint64_t FullWalks() const { return fullWalks_; }

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  void ListWakeable();
  bool StaticsAsleep() const;

  // A kinematic body's motion as its last save left it, when that save found the body
  // where the one before had left it: saving again from there gives the same values.
  struct KinematicSave {
    btTransform pose = btTransform::getIdentity();
    btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    btScalar step = 0;
    bool still = false;
  };
  static bool SaveWouldRepeat(const btRigidBody& body, const KinematicSave& s, btScalar step);

  std::vector<btCollisionObject*> wakeable_;  // in the order of Bullet's list
  std::vector<KinematicSave> saves_;          // one per wakeable object
  bool listed_ = false;
  std::uint64_t fullWalks_ = 0;
  std::uint64_t listings_ = 0;
  BoxUpdates* updates_ = nullptr;
};

}  // namespace engine::physics_detail
