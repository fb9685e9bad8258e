#include "engine/physics/DynamicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Identical.h"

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
  return s.still && !body.getMotionState() && Identical(step, s.step) &&
         SameBytes(body.getWorldTransform(), s.pose) &&
         SameBytes(body.getInterpolationWorldTransform(), s.pose) &&
         SameBytes(body.getLinearVelocity(), s.linear) &&
         SameBytes(body.getAngularVelocity(), s.angular) &&
         SameBytes(body.getInterpolationLinearVelocity(), s.linear) &&
         SameBytes(body.getInterpolationAngularVelocity(), s.angular);
}

void DynamicsWorld::ListWakeable() {
  wakeable_.clear();
  for (int i = 0; i < m_collisionObjects.size(); ++i)
    if (!NeverWakes(*m_collisionObjects[i])) wakeable_.push_back(m_collisionObjects[i]);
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

}  // namespace engine::physics_detail
