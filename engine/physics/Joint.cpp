/*
 * Passes a joint's enabling, removal and queries to the physics world, through the world pointer
 * in its link once that is set.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Joint::IsConnected() const {
  return link_.value.world && link_.value.world->JointConnected(*this);
}

void Joint::OnEnable() { Engine::Get().GetSystem<PhysicsWorld>().Add(*this); }

void Joint::OnDisable() {
  if (link_.value.world) link_.value.world->Remove(*this);
}

Joint::~Joint() {
  // Also removed here, so a linked world keeps no reference to a destroyed joint.
  if (link_.value.world) link_.value.world->Remove(*this);
}

float HingeJoint::angle() const { return link().world ? link().world->HingeAngle(*this) : 0.0f; }

}  // namespace engine
