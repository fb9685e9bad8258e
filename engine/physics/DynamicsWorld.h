// Bullet's dynamics world, with the walks over every object that each step makes (to
// update the boxes of the awake ones, to save the kinematic bodies' motion, to number
// and store the simulation islands) cut to the objects that can be awake at all.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

// Bullet updates the broadphase box of every active object, in the order of its list
// of objects. Static colliders (static, not kinematic, no rigid body) are put to sleep
// when added and nothing wakes a static object, so they are left out of that walk: the
// same boxes are updated in the same order. The walk that saves the kinematic bodies'
// motion before a step skips them too (they are no rigid bodies).
//
// The islands' two walks give every static or kinematic object island -1, companion -2
// and hit fraction 1, and only number the others. A static collider that has been
// through them once holds those values for good (the solver and the rest of the step
// never write a static collider's), so after Bullet's own walks have run once since the
// list was made, only the objects that can be awake are walked: the same islands in the
// same order, the same values everywhere.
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
  void calculateSimulationIslands() override;

 private:
  void ListWakeable();
  bool StaticsAsleep() const;
  bool StaticsSettled() const;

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
  std::vector<int> places_;                   // their places in Bullet's list
  std::vector<KinematicSave> saves_;          // one per wakeable object
  bool listed_ = false;
  std::uint64_t fullWalks_ = 0;
  std::uint64_t listings_ = 0;
  std::uint64_t islandsListing_ = 0;  // the listing Bullet's own island walks last ran in
  BoxUpdates* updates_ = nullptr;
};

}  // namespace engine::physics_detail
