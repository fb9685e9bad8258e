#include "engine/physics/DynamicsWorld.h"

#include "engine/core/Log.h"

namespace engine::physics_detail {

namespace {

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

const std::vector<btCollisionObject*>& DynamicsWorld::Wakeable() {
  if (!listed_) ListWakeable();
  return wakeable_;
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  if (!listed_) ListWakeable();
  for (btCollisionObject* o : wakeable_) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

void DynamicsWorld::ListWakeable() {
  wakeable_.clear();
  for (int i = 0; i < m_collisionObjects.size(); ++i)
    if (!NeverWakes(*m_collisionObjects[i])) wakeable_.push_back(m_collisionObjects[i]);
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

}  // namespace engine::physics_detail
