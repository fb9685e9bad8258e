/*
 * Shortens the per-step walks of Bullet's world by listing the objects that are not plain static
 * colliders. Adding or removing an object just marks the list stale; the next walk that needs it
 * rebuilds it, together with the places in Bullet's own array and the kinematic saves, which share
 * its indexes. The box and island walks hand over to Bullet's full versions when what they rely on
 * doesn't hold, and the island walk also does so once after each rebuild.
 */
#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/core/Log.h"
#include "engine/physics/Identical.h"

namespace engine::physics_detail {

namespace {

// A static rigid body still counts as wakeable, because upcast finds it; bare static collision
// objects are what gets left out.
bool NeverWakes(const btCollisionObject& o) {
  const int flags = o.getCollisionFlags();
  return (flags & btCollisionObject::CF_STATIC_OBJECT) &&
         !(flags & btCollisionObject::CF_KINEMATIC_OBJECT) && !btRigidBody::upcast(&o);
}

}  // namespace

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  listed_ = false;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  btDiscreteDynamicsWorld::removeCollisionObject(object);
  // Until it is rebuilt, wakeable_ may still hold the removed pointer, so check listed_ before
  // walking it.
  listed_ = false;
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  listed_ = false;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  listed_ = false;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  listed_ = false;
}

void DynamicsWorld::updateAabbs() {
  // Bullet's force flag asks for the boxes of sleeping objects too, which the short walk passes
  // over.
  if (m_forceUpdateAllAabbs || !StaticsAsleep()) {
    ++fullWalks_;
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  if (!listed_) ListWakeable();
  for (btCollisionObject* o : wakeable_) {
    if (!o->isActive()) continue;
    if (updates_)
      updates_->Update(*o);
    else
      updateSingleAabb(o);
  }
}

// A kinematic body's save works out its velocity from where it was (the interpolation
// pose) to where it is and then takes the pose as where it was. A body that stood still
// since a save that also found it standing still gets the same values again: skipped.
// (Poses and velocities are compared byte for byte, unused lanes too.)
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  if (!listed_) ListWakeable();
  for (std::size_t i = 0; i < wakeable_.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(wakeable_[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
      continue;
    KinematicSave& s = saves_[i];
    if (SaveWouldRepeat(*body, s, timeStep)) continue;
    // Read this before the save, which overwrites the interpolation pose with the current one;
    // afterwards the two would match even for a moving body. A body with a motion state never
    // counts as still, since Bullet fetches its pose from there while saving.
    s.still = !body->getMotionState() &&
              SameBytes(body->getInterpolationWorldTransform(), body->getWorldTransform());
    body->saveKinematicState(timeStep);
    s.pose = body->getWorldTransform();
    s.linear = body->getLinearVelocity();
    s.angular = body->getAngularVelocity();
    s.step = timeStep;
  }
}

bool DynamicsWorld::SaveWouldRepeat(const btRigidBody& body, const KinematicSave& s,
                                    btScalar step) {
  // Say a body moves from x = 0 to x = 1 and stays. The first save finds two different poses and
  // stores a velocity; the second finds them equal, stores zero velocity and sets still; the third
  // is skipped. Changing the pose, a velocity or the step length brings the save back.
  return s.still && !body.getMotionState() && Identical(step, s.step) &&
         SameBytes(body.getWorldTransform(), s.pose) &&
         SameBytes(body.getInterpolationWorldTransform(), s.pose) &&
         SameBytes(body.getLinearVelocity(), s.linear) &&
         SameBytes(body.getAngularVelocity(), s.angular) &&
         SameBytes(body.getInterpolationLinearVelocity(), s.linear) &&
         SameBytes(body.getInterpolationAngularVelocity(), s.angular);
}

// As Bullet's calculateSimulationIslands: number the objects that are neither static nor
// kinematic, join those a pair, a predictive manifold or an enabled constraint links,
// then store each one's island.
void DynamicsWorld::calculateSimulationIslands() {
  if (!listed_) ListWakeable();
  // A new listing may come with a static collider whose island values were not set yet, so
  // Bullet's walk has to run once. listings_ is at least 1 here, so the first call takes this path
  // too.
  if (islandsListing_ != listings_ || !StaticsSettled()) {
    islandsListing_ = listings_;
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    return;
  }
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  btUnionFind& sets = islands.getUnionFind();
  int index = 0;
  for (btCollisionObject* o : wakeable_) {
    // Tags count the movable objects without gaps, as they index the union-find elements.
    // findUnions reads them, so they must be set before it runs.
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1.));
  }
  islands.initUnionFind(index);
  islands.findUnions(m_dispatcher1, this);
  // Static and kinematic objects have no element of their own, and joining through a shared floor
  // would merge everything resting on it into one island.
  auto joinable = [](const btCollisionObject* o) { return o && !o->isStaticOrKinematicObject(); };
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btPersistentManifold* m = m_predictiveManifolds[i];
    if (joinable(m->getBody0()) && joinable(m->getBody1()))
      sets.unite(m->getBody0()->getIslandTag(), m->getBody1()->getIslandTag());
  }
  for (int i = 0; i < m_constraints.size(); ++i) {
    const btTypedConstraint* c = m_constraints[i];
    if (c->isEnabled() && joinable(&c->getRigidBodyA()) && joinable(&c->getRigidBodyB()))
      sets.unite(c->getRigidBodyA().getIslandTag(), c->getRigidBodyB().getIslandTag());
  }
  index = 0;
  for (std::size_t k = 0; k < wakeable_.size(); ++k) {
    btCollisionObject* o = wakeable_[k];
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(sets.find(index));
      // Bullet's island building reads m_sz as a place in its own object array, hence places_[k]
      // and not k. With a static collider at 0 and movable bodies at 1 and 2, elements 0 and 1 get
      // 1 and 2. This overwrites the set sizes, so every unite must be done by now.
      sets.getElement(index).m_sz = places_[k];
      o->setCompanionId(-1);
      index++;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

void DynamicsWorld::ListWakeable() {
  wakeable_.clear();
  places_.clear();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    if (NeverWakes(*m_collisionObjects[i])) continue;
    wakeable_.push_back(m_collisionObjects[i]);
    places_.push_back(i);
  }
  // Indexes may now mean other bodies, so old saves are dropped and each kinematic body is saved
  // in full again.
  saves_.assign(wakeable_.size(), KinematicSave());
  listed_ = true;
  ++listings_;
}

// Debug builds check what the short walk relies on.
bool DynamicsWorld::StaticsAsleep() const {
#ifdef NDEBUG
  return true;
#else
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    const btCollisionObject& o = *m_collisionObjects[i];
    if (NeverWakes(o) && o.isActive()) {
      LogError("DynamicsWorld: a static collider is awake; its box is updated by the full walk");
      return false;
    }
  }
  return true;
#endif
}

// Release builds take this for granted. In debug builds a mismatch sends the step through Bullet's
// walks, which set the values again.
bool DynamicsWorld::StaticsSettled() const {
#ifdef NDEBUG
  return true;
#else
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    const btCollisionObject& o = *m_collisionObjects[i];
    if (NeverWakes(o) && (o.getIslandTag() != -1 || o.getCompanionId() != -2 ||
                          !Identical(o.getHitFraction(), btScalar(1.)))) {
      LogError("DynamicsWorld: a static collider's island values changed; Bullet's walks run");
      return false;
    }
  }
  return true;
#endif
}

}  // namespace engine::physics_detail
