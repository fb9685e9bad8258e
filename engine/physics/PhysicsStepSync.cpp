// What happens before each step: designer values and moved Transforms pushed to Bullet,
// forces applied, and the joints built and kept up to date.
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Identical.h"

namespace engine {

// Brings Bullet's bodies, static colliders and joints in line with the components and Transforms
// ahead of each step. Sync runs it once shapes are rebuilt: SyncBody for the bodies, SyncStatic
// for colliders without one, SyncJoints, then ClearAllContacts if a filter changed. Records hold
// the values last pushed, so only differences reach Bullet, and RebuildBody plants values that
// match nothing (NaN, -1) to force a fresh push. Whatever changes what a sleeping body rests on or
// hangs from must also wake it.
void PhysicsWorld::Impl::SyncBodyValues(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // The step length is compared too, because the converted damping depends on it.
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || stepDt != b.dampingStep) {
    b.drag = rb.drag, b.angularDrag = rb.angularDrag, b.dampingStep = stepDt;
    // Bullet keeps (1 - d)^dt of the velocity per step; we want max(0, 1 - drag * dt).
    auto damping = [&](float drag) {
      // With drag 1 and a step of 0.02, keep is 0.98 and the damping is 1 - 0.98^50, about 0.636;
      // Bullet's (1 - 0.636)^0.02 gives 0.98 back. Drag of 50 or more at that step makes keep 0
      // and stops the body.
      const float keep = std::max(0.0f, 1.0f - std::max(drag, 0.0f) * stepDt);
      return stepDt > 0.0f ? 1.0f - std::pow(keep, 1.0f / stepDt) : 0.0f;
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  }
  const Vec3 g = (rb.useGravity && !b.kinematic) ? gravity : Vec3(0.0f);
  if (g != b.gravity) {
    b.gravity = g;
    // Without this flag, adding the body to the world again would overwrite its gravity with the
    // world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(Bt(g));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    const int c = rb.constraints;
    // A set bit locks its axis with factor 0: constraints of 10 (2 + 8) give (0, 1, 0), leaving
    // only y free to move.
    const btVector3 lin(c & 2 ? 0 : 1, c & 4 ? 0 : 1, c & 8 ? 0 : 1);
    const btVector3 ang(c & 16 ? 0 : 1, c & 32 ? 0 : 1, c & 64 ? 0 : 1);
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // Our copy is Bullet's velocity, or a newer one that code set since the last step.
    Rigidbody::State& s = rb.state();
    // The factors only scale what Bullet applies later, so velocity already present along a locked
    // axis has to be removed here.
    s.velocity *= ToVec(lin);
    s.angularVelocity *= ToVec(ang);
    body.setLinearVelocity(Bt(s.velocity));
    body.setAngularVelocity(Bt(s.angularVelocity));
  }
  if (rb.detectCollisions != b.detectCollisions) {
    b.detectCollisions = rb.detectCollisions;
    // Sync sees this after all bodies are done and clears the contacts once, however many bodies
    // changed.
    filtersChanged = true;
  }
  const int sleep = (rb.allowSleep && !b.kinematic) ? 1 : 0;
  if (sleep != b.allowSleep) {
    b.allowSleep = sleep;
    // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION.
    body.forceActivationState(sleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body.setDeactivationTime(0.0f);
  }
}

// Values go first, since ApplyForces masks velocity with the factors they set. When forStep is
// false, pending forces stay stored for the next real step.
void PhysicsWorld::Impl::SyncBody(BodyRecord& b, bool forStep) {
  SyncBodyValues(b);
  Rigidbody& rb = *b.rb;
  Rigidbody::State& s = rb.state();
  const Transform* t = b.transform;
  if (t->parent() != b.parent) CountDepth(b);
  const Vec3 p = t->position();
  const Quat q = t->rotation();
  const bool moved = p != b.seenPos || q != b.seenRot;
  // A kinematic body gets a target instead of a teleport: its interpolation pose stays behind, and
  // Bullet derives a kinematic body's velocity from the difference. A requested move wins over a
  // changed Transform.
  if (b.kinematic) {
    if (s.hasMoveTarget || moved) {
      b.kinematicTarget = true;
      b.targetPos = s.hasMoveTarget ? s.movePosition : p;
      b.targetRot = s.hasMoveTarget ? s.moveRotation : q;
      b.body->setWorldTransform(Bt(b.targetPos, b.targetRot) * b.offset);
    }
  } else if (s.hasMoveTarget) {
    Teleport(b, s.movePosition, s.moveRotation);
  } else if (moved) {
    Teleport(b, p, q);
  }
  // Noted even when a move target won, so the overridden Transform pose is not taken for a new
  // move at the next sync.
  if (moved) b.seenPos = p, b.seenRot = q;
  s.hasMoveTarget = false;
  if (s.sleepRequest != 0 && !b.kinematic) {
    if (s.sleepRequest > 0) b.body->activate(true);
    // A sleep request on a body that may not sleep is dropped, not kept. Forces still pending are
    // applied further down and wake the body again.
    if (s.sleepRequest < 0 && b.allowSleep) {
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      b.body->forceActivationState(ISLAND_SLEEPING);
      s.velocity = s.angularVelocity = Vec3(0.0f);
      s.sleeping = true;
    }
    s.sleepRequest = 0;
  }
  if (forStep && !b.kinematic && (s.velocityDirty || s.hasForces)) ApplyForces(b);
  // Taken after the forces and before the solver, so it holds the velocity the body enters the
  // step with.
  b.preStepVelocity = s.velocity;
  // Last, because the triggers follow the pose or target settled above.
  if (!b.triggers.empty()) PlaceTriggers(b);
}

// p and q are the Transform's pose; the offset turns them into the frame Bullet simulates, centred
// on the mass. Setting the interpolation pose as well makes this a jump, with no motion between
// the two places.
void PhysicsWorld::Impl::Teleport(BodyRecord& b, const Vec3& p, const Quat& q) {
  const btTransform pose = Bt(p, q) * b.offset;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  // The world inertia depends on rotation, and ApplyForces may read it later in this same sync.
  b.body->updateInertiaTensor();
  b.body->activate(true);
  b.wasActive = true;
  aabbsStale = true;
}

void PhysicsWorld::Impl::ApplyForces(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  Rigidbody::State& s = rb.state();
  btRigidBody& body = *b.body;
  const float dt = stepDt;
  const float invMass = 1.0f / std::max(rb.mass, 1e-7f);
  // For mass 2 and a step of 0.02, a value of 10 adds 0.1 as force, 0.2 as acceleration, 5 as
  // impulse and 10 as velocity change.
  Vec3 v = s.velocity + s.force * (invMass * dt) + s.acceleration * dt + s.impulse * invMass +
           s.velocityChange;
  const btVector3 momentum = Bt(s.torque * dt + s.angularImpulse);
  Vec3 w = s.angularVelocity + ToVec(body.getInvInertiaTensorWorld() * momentum) +
           s.angularAcceleration * dt + s.angularVelocityChange;
  // Bullet's velocity setters ignore the factors, so locked axes are masked by hand.
  v *= ToVec(body.getLinearFactor());
  w *= ToVec(body.getAngularFactor());
  const float wLen = glm::length(w);
  // Scales the whole vector, which keeps the spin axis: a length of 14 with a maximum of 7 is
  // halved.
  if (wLen > rb.maxAngularVelocity && wLen > 0.0f) w *= rb.maxAngularVelocity / wLen;
  body.setLinearVelocity(Bt(v));
  body.setAngularVelocity(Bt(w));
  body.activate(true);
  b.wasActive = true;
  s.velocity = v;
  s.angularVelocity = w;
  // Everything gathered counts for one step; a lasting force must be added again before the next.
  s.force = s.acceleration = s.impulse = s.velocityChange = Vec3(0.0f);
  s.torque = s.angularAcceleration = s.angularImpulse = s.angularVelocityChange = Vec3(0.0f);
  s.hasForces = s.velocityDirty = false;
  s.sleeping = false;
}

void PhysicsWorld::Impl::SyncStatic(ColliderRecord& r) {
  if (r.unmoved) return;
  TakeChain(r, bodiesGeneration, syncEpoch);
  // The quiet list holds its own copy of the epoch. Left old, it would make RefreshColliders
  // report this collider as moved on every sync.
  if (quietListed && r.quietSlot >= 0)
    quietStatics[static_cast<std::size_t>(r.quietSlot)].taken = syncEpoch;
  const Transform* t = r.transform;
  const Vec3 p = t->position();
  const Quat q = t->rotation();
  if (p == r.seenPos && q == r.seenRot) return;
  r.seenPos = p, r.seenRot = q;
  // Must be read before the pose changes, or the bodies resting at the old place would not be
  // woken.
  const btDbvtVolume left = WakeBoxOf(r);
  r.object->setWorldTransform(StaticPose(r));
  MoveStatic(r);
  WakeAround(left, WakeBoxOf(r));
}

void PhysicsWorld::Impl::PlaceTriggers(BodyRecord& b) {
  // Both branches give the body's frame without the offset, which is the frame LocalPose works in:
  // pose * offset * offsetInv is the pose again.
  const btTransform frame =
      b.kinematicTarget ? Bt(b.targetPos, b.targetRot) : b.body->getWorldTransform() * b.offsetInv;
  for (ColliderRecord* c : b.triggers) {
    // This sync's check has just matched the trigger's scale with its Transforms.
    if (!PlacementSame(*c)) {
      c->local = LocalPose(*c, b);
      TakePlacement(*c);
    }
    c->object->setWorldTransform(frame * c->local);
  }
}

// Sleeping bodies are not tested against what does not move; when a static collider
// appears, moves, changes or goes, the bodies around it wake up to notice.
// The bodies are few and the colliders many: rather than search the broadphase trees
// for leaves that touch the box, each body's own leaf is tested as that search would.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  const btDbvtVolume box = WakeBox(o);
  WakeAround(box, box);
}

// A moved collider wakes what was around it and what is around it now (waking is
// all a body's state takes, so one walk does both).
void PhysicsWorld::Impl::WakeAround(const btDbvtVolume& a, const btDbvtVolume& b) {
  // The list keeps raw body and proxy pointers, so code that adds a body to the world or removes
  // one must reset wakeableListed.
  if (!wakeableListed) {
    wakeable.clear();
    for (auto& body : bodies) {
      auto* proxy = static_cast<const btDbvtProxy*>(body->body->getBroadphaseHandle());
      if (proxy && !body->body->isStaticOrKinematicObject())
        wakeable.push_back({body->body.get(), proxy});
    }
    wakeableListed = true;
  }
  for (const Wakeable& w : wakeable)
    if (Intersect(w.proxy->leaf->volume, a) || Intersect(w.proxy->leaf->volume, b))
      w.body->activate();
}

btDbvtVolume PhysicsWorld::Impl::WakeBox(const btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  return WakeBox(lo, hi);
}

btDbvtVolume PhysicsWorld::Impl::WakeBox(const btVector3& lo, const btVector3& hi) {
  // Reaches bodies that rest with a small gap: a box from 0 to 1 is tested from -0.05 to 1.05.
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  return btDbvtVolume::FromMM(lo - margin, hi + margin);
}

// A moved static's wake box from the shape's box its last box update worked out, while
// that was for the pose and shape it has.
btDbvtVolume PhysicsWorld::Impl::WakeBoxOf(const ColliderRecord& r) const {
  const btCollisionObject& o = *r.object;
  const MovedBox* m = r.near.get();
  // The shape's address alone is not enough, as a new shape may sit where the old one was;
  // RebuildStatic therefore clears shapeBoxKnown.
  if (m && m->shapeBoxKnown && m->shape == o.getCollisionShape() &&
      SameBytes(m->pose, o.getWorldTransform()))
    return WakeBox(m->shapeLo, m->shapeHi);
  return WakeBox(o);
}

// Cached contacts were found under the old filters and would go on pushing; waking the bodies gets
// their pairs tested again.
void PhysicsWorld::Impl::ClearAllContacts() {
  filtersChanged = false;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  for (auto& b : bodies)
    if (b->inWorld) b->body->activate(true);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::SyncJoints() {
  for (auto& j : joints) {
    if (!j->joint) continue;
    // A joint that could not be built is tried again at each sync, until it succeeds or is marked
    // broken. This is also how joints return after RebuildBody drops them.
    if (!j->constraint && !j->broken && !BuildJoint(*j)) continue;
    if (j->constraint) PushJointValues(*j);
  }
}

// Leaves broken and wantedConnected alone, so a later build knows what the joint had. The bodies
// must still exist here, which is why SweepRemoved drops joints before erasing bodies.
void PhysicsWorld::Impl::DropJoint(JointRecord& j) {
  if (j.constraint) {
    world.removeConstraint(j.constraint.get());
    // A body held still by the joint may be asleep; it must notice it is free.
    if (j.own) j.own->body->activate(true);
    if (j.connected) j.connected->body->activate(true);
  }
  j.constraint.reset();
  j.own = j.connected = nullptr;
}

namespace {

// Builds a right-handed world frame at the anchor, with x along the joint's axis and y the part of
// the secondary axis square to it.
btTransform JointFrame(const Joint& joint, const Vec3& secondary) {
  const Transform* t = joint.transform();
  Vec3 x = t->TransformDirection(joint.axis);
  if (glm::length(x) < 1e-6f) x = Vec3(1, 0, 0);
  x = glm::normalize(x);
  Vec3 y = t->TransformDirection(secondary);
  y -= x * glm::dot(x, y);
  // Secondary axis parallel to x: take world Y, or Z when x is itself close to Y. An axis and
  // secondary of (0, 1, 0) both leave y at zero, and Z is chosen.
  if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  // Projected once more because the fallback need not be square to x.
  y = glm::normalize(y - x * glm::dot(x, y));
  const Vec3 z = glm::cross(x, y);
  // The constructor reads row by row, so x, y and z end up as columns; BuildJoint takes column 0
  // as the hinge axis.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  return btTransform(basis, Bt(t->TransformPoint(joint.anchor)));
}

}  // namespace

bool PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
  Joint& joint = *j.joint;
  BodyRecord* own = FindBody(joint.transform());
  // FindBody climbs through the parents, so a body found on an ancestor is turned down: the joint
  // needs one on its own object.
  if (!own || own->rb->transform() != joint.transform() || !own->inWorld) return false;
  BodyRecord* other = nullptr;
  if (Rigidbody* cb = joint.connectedBody.get()) {
    other = cb->link().record;
    if (!other || !other->inWorld) return false;
  } else if (j.wantedConnected) {
    // Tells a lost connection from a joint that never had one, which is tied to the world instead.
    j.broken = true;  // its connected body is gone
    return false;
  }
  auto* hinge = dynamic_cast<HingeJoint*>(&joint);
  auto* config = dynamic_cast<ConfigurableJoint*>(&joint);
  const btTransform frame = JointFrame(joint, config ? config->secondaryAxis : Vec3(0, 1, 0));
  btRigidBody& a = *own->body;
  // Both bodies' frames come from the same world frame, so the joint starts satisfied at the poses
  // they have now.
  const btTransform inA = a.getWorldTransform().inverse() * frame;
  if (hinge) {
    const btVector3 axisA = inA.getBasis().getColumn(0);
    if (other) {
      const btTransform inB = other->body->getWorldTransform().inverse() * frame;
      j.constraint = std::make_unique<btHingeConstraint>(
          a, *other->body, inA.getOrigin(), inB.getOrigin(), axisA, inB.getBasis().getColumn(0));
    } else {
      j.constraint = std::make_unique<btHingeConstraint>(a, inA.getOrigin(), axisA);
    }
    j.useLimits = !hinge->useLimits;  // forces the first push
  } else if (config) {
    // The connected body (or the world) is Bullet's A, so positions read as this
    // body's anchor relative to the connected one.
    if (other) {
      const btTransform inB = other->body->getWorldTransform().inverse() * frame;
      j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*other->body, a, inB, inA);
    } else {
      j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, inA);
    }
    // No motion has the value -1, so the first PushJointValues sets the limits.
    j.motion.fill(-1);
  } else {
    return false;
  }
  j.own = own;
  j.connected = other;
  j.wantedConnected = other != nullptr;
  // Bullet's flag means the opposite: true turns off collisions between the linked bodies.
  world.addConstraint(j.constraint.get(), !joint.enableCollision);
  a.activate(true);
  return true;
}

void PhysicsWorld::Impl::PushJointValues(JointRecord& j) {
  if (auto* hinge = dynamic_cast<HingeJoint*>(j.joint)) {
    if (hinge->useLimits == j.useLimits && hinge->limits.min == j.limits.min &&
        hinge->limits.max == j.limits.max)
      return;
    j.useLimits = hinge->useLimits;
    j.limits = hinge->limits;
    auto* c = static_cast<btHingeConstraint*>(j.constraint.get());
    // Limits are in degrees and Bullet wants radians. A lower limit above the upper one, as in (1,
    // -1), leaves the hinge free.
    if (j.useLimits)
      c->setLimit(glm::radians(j.limits.min), glm::radians(j.limits.max));
    else
      c->setLimit(1.0f, -1.0f);
    return;
  }
  // Needs no check: BuildJoint makes constraints only for hinges and configurable joints, and
  // hinges have returned above.
  auto* cj = dynamic_cast<ConfigurableJoint*>(j.joint);
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
  const std::array<int, 6> motion{int(cj->xMotion),        int(cj->yMotion),
                                  int(cj->zMotion),        int(cj->angularXMotion),
                                  int(cj->angularYMotion), int(cj->angularZMotion)};
  const std::array<float, 5> ang{cj->lowAngularXLimit.limit, cj->highAngularXLimit.limit,
                                 cj->angularYLimit.limit, cj->angularZLimit.limit, 0.0f};
  if (motion != j.motion || ang != j.angularLimits || cj->linearLimit.limit != j.linearLimit) {
    j.motion = motion, j.angularLimits = ang, j.linearLimit = cj->linearLimit.limit;
    const float l = std::abs(j.linearLimit);
    // Locked gives 0 to 0, Limited the given range, and Free a lower bound above the upper, which
    // Bullet reads as no limit.
    auto range = [](int m, float lo, float hi, btScalar& outLo, btScalar& outHi) {
      const auto mm = static_cast<ConfigurableJointMotion>(m);
      if (mm == ConfigurableJointMotion::Locked) outLo = outHi = 0.0f;
      if (mm == ConfigurableJointMotion::Limited) outLo = lo, outHi = hi;
      if (mm == ConfigurableJointMotion::Free) outLo = 1.0f, outHi = -1.0f;
    };
    btVector3 lo, hi;
    for (int i = 0; i < 3; ++i) range(motion[static_cast<std::size_t>(i)], -l, l, lo[i], hi[i]);
    c->setLinearLowerLimit(lo);
    c->setLinearUpperLimit(hi);
    const float yz[2] = {glm::radians(std::abs(ang[2])), glm::radians(std::abs(ang[3]))};
    // Only x has separate low and high limits; y and z swing equally both ways, so a y limit of 30
    // or -30 means -30 to 30 degrees.
    range(motion[3], glm::radians(ang[0]), glm::radians(ang[1]), lo[0], hi[0]);
    range(motion[4], -yz[0], yz[0], lo[1], hi[1]);
    range(motion[5], -yz[1], yz[1], lo[2], hi[2]);
    c->setAngularLowerLimit(lo);
    c->setAngularUpperLimit(hi);
  }
  const std::array<JointDrive, 3> drives{cj->xDrive, cj->yDrive, cj->zDrive};
  // A moved target touches all three axes, so it defeats the skip below for each of them, even
  // where the drives are the same.
  bool changed = cj->targetPosition != j.target;
  for (int i = 0; i < 3; ++i) {
    const JointDrive& d = drives[static_cast<std::size_t>(i)];
    JointDrive& was = j.drives[static_cast<std::size_t>(i)];
    if (d.positionSpring == was.positionSpring && d.positionDamper == was.positionDamper &&
        !changed)
      continue;
    was = d;
    const bool on = d.positionSpring > 0.0f || d.positionDamper > 0.0f;
    c->enableSpring(i, on);
    c->setStiffness(i, d.positionSpring);
    c->setDamping(i, d.positionDamper);
    c->setEquilibriumPoint(i, cj->targetPosition[i]);
    changed = true;
  }
  if (!changed) return;
  j.target = cj->targetPosition;
  // A sleeping body is not solved, so a new drive or target would have no effect until something
  // else woke it.
  j.own->body->activate(true);
  if (j.connected) j.connected->body->activate(true);
}

}  // namespace engine
