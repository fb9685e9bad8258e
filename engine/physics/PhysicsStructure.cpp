// The backend's structure: records of bodies and colliders, their Bullet shapes and
// objects, rebuilt when a component's values no longer match what was built.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Whether the collider's values still give the shape and kind it was built as. Boxes and
// balls (nearly every collider) compare their own fields: the rest of what they give is
// the same every time.
bool SameValues(const ColliderRecord& r) {
  if (r.collider->isTrigger != r.trigger) return false;
  if (r.box) return r.box->center == r.desc.center && r.box->size == r.desc.size;
  if (r.ball) return r.ball->center == r.desc.center && r.ball->radius == r.desc.radius;
  if (r.mesh) {
    const Mesh* m = r.mesh->sharedMesh.get();
    return m == r.desc.mesh && (m ? m->version : 0) == r.desc.meshVersion &&
           r.mesh->convex == r.desc.convex;
  }
  return r.collider->Shape() == r.desc;
}

// Boxes, balls and capsules hold only watched values (ColliderValue): while none of those
// changed anywhere since the last sync, which matched every record with its collider,
// they are as they were.
inline bool ValuesAsBuilt(const ColliderRecord& r, bool valuesChanged) {
  return (r.watched && !valuesChanged) || SameValues(r);
}

bool HullFor(const ColliderShape& desc, const BodyRecord* owner) {
  return desc.kind == ColliderShape::Kind::Mesh &&
         (desc.convex || (owner && !owner->rb->isKinematic));
}

}  // namespace

BodyRecord* PhysicsWorld::Impl::FindBody(const Transform* t) const {
  if (bodyByTransform.empty()) return nullptr;
  for (; t; t = t->parent()) {
    auto it = bodyByTransform.find(t);
    if (it != bodyByTransform.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::Sync(bool forStep) {
  ++queryState;
  syncEpoch = Transform::AdvanceEpoch();
  if (structureDirty) SweepRemoved();
  RefreshColliders();
  for (auto& b : bodies) {
    if (b->rb && (b->shapeDirty || b->rb->isKinematic != b->kinematic || b->rb->mass != b->mass))
      RebuildBody(*b);
  }
  for (ColliderRecord* c : staticWork)
    if (c->staticDirty) RebuildStatic(*c);
  for (auto& b : bodies)
    if (b->rb) SyncBody(*b, forStep);
  for (ColliderRecord* c : staticWork)
    if (c->inWorld) SyncStatic(*c);
  SyncJoints();
  if (filtersChanged) ClearAllContacts();
  structureDirty = readAll = false;
}

void PhysicsWorld::Impl::SweepRemoved() {
  for (auto& j : joints) {
    if (!j->joint || (j->own && !j->own->rb) || (j->connected && !j->connected->rb)) {
      // Losing the connected body breaks the joint for good; its own body may come back.
      if (j->joint && j->connected && !j->connected->rb) j->broken = true;
      DropJoint(*j);
    }
  }
  std::erase_if(joints, [](const auto& j) { return !j->joint; });
  for (auto& b : bodies) {
    if (b->rb) continue;
    for (ColliderRecord* c : b->solids) c->body = nullptr, c->built = false;
    for (ColliderRecord* c : b->triggers) {
      if (c->inWorld) world.removeCollisionObject(c->object.get());
      c->inWorld = false, c->body = nullptr, c->built = false;
    }
    if (b->inWorld) {
      WakeAround(*b->body);
      world.removeRigidBody(b->body.get());
      wakeableListed = false;
    }
    b->inWorld = false;
    quietListed = false;
  }
  std::erase_if(bodies, [](const auto& b) { return !b->rb; });
  // The gone colliders are taken off the lists as they are: not listed again for them.
  const bool listed = quietListed;
  for (auto& c : colliders) {
    if (c->collider) continue;
    Detach(*c);
  }
  quietListed = listed;
  std::erase_if(quietStatics, [](const QuietStatic& q) { return !q.record->collider; });
  for (std::size_t i = 0; i < quietStatics.size(); ++i)
    quietStatics[i].record->quietSlot = static_cast<int>(i);
  std::erase_if(otherColliders, [](const ColliderRecord* r) { return !r->collider; });
  std::erase_if(colliders, [](const auto& c) { return !c->collider; });
}

void PhysicsWorld::Impl::RefreshColliders() {
  const std::uint64_t layerChanges = GameObject::LayerChanges();
  const bool readLayers = readAll || layerOutOfRange || layerChanges != layerChangesSeen;
  layerChangesSeen = layerChanges;
  const std::uint64_t valueChanges = ColliderValueChanges();
  const bool valuesChanged = readAll || valueChanges != valueChangesSeen;
  valueChangesSeen = valueChanges;
  if (readLayers) layerOutOfRange = false;
  staticWork.clear();
  if (readAll) quietListed = false;
  if (readLayers || valuesChanged) {
    for (auto& c : colliders) {
      ColliderRecord& r = *c;
      if (!r.collider) continue;
      if (readLayers) ReadLayer(r);
      CheckCollider(r, valuesChanged);
    }
    return;
  }
  // Nearly every collider is a quiet static that did not move: for those the check
  // below finds them unmoved from their placement alone.
  // (Listed in this generation of bodies, with the chain taken in it, which ChainUnchanged
  // also asks.)
  if (!quietListed || quietBodies != bodiesGeneration) ListQuiet();
  movedQuiet.clear();
  for (const QuietStatic& q : quietStatics)
    if (q.transform->ChangeStamp() >= q.taken) movedQuiet.push_back(q.record);
  auto q = movedQuiet.begin();
  for (ColliderRecord* r : otherColliders) {
    for (; q != movedQuiet.end() && (*q)->order < r->order; ++q) CheckMovedQuiet(**q);
    if (r->collider) CheckCollider(*r, false);
  }
  for (; q != movedQuiet.end(); ++q) CheckMovedQuiet(**q);
}

void PhysicsWorld::Impl::ListQuiet() {
  quietStatics.clear();
  otherColliders.clear();
  for (auto& c : colliders) {
    ColliderRecord* r = c.get();
    r->quietSlot = -1;
    if (r->collider && !r->body && r->inWorld && r->watched && r->chainBodies == bodiesGeneration) {
      r->quietSlot = static_cast<int>(quietStatics.size());
      quietStatics.push_back({r->transform, r->takenEpoch, r});
    } else {
      otherColliders.push_back(r);
    }
  }
  quietBodies = bodiesGeneration;
  quietListed = true;
}

void PhysicsWorld::Impl::CheckCollider(ColliderRecord& r, bool valuesChanged) {
  // Nearly every collider is an unmoved static or a body's part that stayed in place.
  r.unmoved = StaticUnmoved(r, valuesChanged);
  if (r.unmoved) return;
  if (!AttachedUnchanged(r, valuesChanged)) RefreshCollider(r);
  if (!r.body && (r.staticDirty || r.inWorld)) staticWork.push_back(&r);
}

// A quiet static whose placement changed, while no values did: RefreshCollider would find
// its shape, kind and owner as they were unless a body is now above it or its scale changed.
void PhysicsWorld::Impl::CheckMovedQuiet(ColliderRecord& r) {
  r.unmoved = false;
  if (FindBody(r.transform) || r.transform->lossyScale() != r.scale) RefreshCollider(r);
  if (!r.body && (r.staticDirty || r.inWorld)) staticWork.push_back(&r);
}

void PhysicsWorld::Impl::ReadLayer(ColliderRecord& r) {
  const int layer = r.collider->gameObject()->layer();
  if (layer == r.layer) return;
  r.layer = std::clamp(layer, 0, LayerMask::kCount - 1);
  filtersChanged = true;
  layerOutOfRange |= layer != r.layer;
}

// A static collider none of whose placements changed: only its own values can have.
bool PhysicsWorld::Impl::StaticUnmoved(const ColliderRecord& r, bool valuesChanged) const {
  return !r.body && r.inWorld && ChainUnchanged(r, bodiesGeneration) &&
         ValuesAsBuilt(r, valuesChanged);
}

// A body's collider whose values and way up to the body are as they were: what the
// full check below would find unchanged, without working out its pose and scale.
bool PhysicsWorld::Impl::AttachedUnchanged(ColliderRecord& r, bool valuesChanged) const {
  return r.body && PlacementSame(r) && ValuesAsBuilt(r, valuesChanged) &&
         HullFor(r.desc, r.body) == r.hull;
}

bool PhysicsWorld::Impl::PlacementSame(ColliderRecord& r) const {
  if (r.placementBodies != bodiesGeneration || !r.body) return false;
  // Nothing on the way up moved since the links were last found to match (no stamp is
  // below the epoch 0 of links never matched).
  if (r.transform->ChangeStamp() < r.placementEpoch) return true;
  const Transform* t = r.transform;
  for (const PlacementLink& l : r.placement) {
    if (t != l.transform || !SameBits(t->localPosition(), l.position) ||
        !SameBits(t->localRotation(), l.rotation) || !SameBits(t->localScale(), l.scale))
      return false;
    t = t->parent();
  }
  if (t != r.body->transform || !SameBits(t->lossyScale(), r.placementBodyScale)) return false;
  r.placementEpoch = syncEpoch;
  return true;
}

// Called only where `local` (and `scale`) have just been found or made to match the
// Transforms as they are.
void PhysicsWorld::Impl::TakePlacement(ColliderRecord& r) const {
  r.placement.clear();
  r.placementBodies = 0;
  if (!r.body) return;
  const Transform* t = r.transform;
  for (; t && t != r.body->transform; t = t->parent())
    r.placement.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
  if (!t) return;
  r.placementBodyScale = t->lossyScale();
  r.placementBodies = bodiesGeneration;
  r.placementEpoch = syncEpoch;
}

void PhysicsWorld::Impl::RefreshCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  Transform* t = r.transform;
  // A collider on its body's own object stays with it until the body goes.
  BodyRecord* owner = (r.body && r.body->rb && r.body->transform == t) ? r.body : FindBody(t);
  const ColliderShape desc = c.Shape();
  const Vec3 scale = t->lossyScale();
  if (r.failed && desc == r.desc && scale == r.scale) return;  // reported once already
  const bool hull = HullFor(desc, owner);
  const bool shapeChanged = !r.built || !(desc == r.desc) || scale != r.scale || hull != r.hull;
  if (!shapeChanged && c.isTrigger == r.trigger && owner == r.body) {
    if (!owner || r.trigger) return;
    // A child object's collider: code may have moved it within the body.
    if (t != owner->transform && !Same(LocalPose(r, *owner), r.local)) {
      owner->shapeDirty = true;
      return;
    }
    TakePlacement(r);
    return;
  }
  Detach(r);
  r.desc = desc;
  r.scale = scale;
  r.trigger = c.isTrigger;
  if (shapeChanged && !BuildShape(r, hull)) return;
  Attach(r, owner);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& r) {
  quietListed = false;
  if (r.inWorld && !r.body) {
    WakeAround(*r.object);
    DropStill(r);
  }
  if (r.inWorld) world.removeCollisionObject(r.object.get());
  r.inWorld = false;
  if (BodyRecord* b = r.body) {
    // The body may be using this shape: out of the world until it is rebuilt.
    if (b->inWorld && !r.trigger) {
      world.removeRigidBody(b->body.get());
      wakeableListed = false;
    }
    if (!r.trigger) b->inWorld = false;
    std::erase(b->solids, &r);
    std::erase(b->triggers, &r);
    b->shapeDirty = true;
  }
  r.body = nullptr;
  r.placementBodies = 0;
}

void PhysicsWorld::Impl::Attach(ColliderRecord& r, BodyRecord* owner) {
  quietListed = false;
  r.body = owner;
  r.built = true;
  r.box = ComponentAs<BoxCollider>(r.collider);
  r.ball = ComponentAs<SphereCollider>(r.collider);
  r.mesh = ComponentAs<MeshCollider>(r.collider);
  r.watched = r.box || r.ball || ComponentAs<CapsuleCollider>(r.collider);
  r.placementBodies = 0;
  if (owner && !r.trigger) {
    owner->solids.push_back(&r);
    owner->shapeDirty = true;
    return;
  }
  if (!r.object) r.object = std::make_unique<btCollisionObject>();
  r.object->setUserIndex(kColliderObject);
  r.object->setUserPointer(&r);
  r.object->setCollisionShape(r.shape.get());
  int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  r.object->setCollisionFlags(flags);
  if (owner) {
    owner->triggers.push_back(&r);
    owner->shapeDirty = true;
  } else {
    r.staticDirty = true;
  }
}

bool PhysicsWorld::Impl::BuildShape(ColliderRecord& r, bool hull) {
  ++builds;
  const ColliderShape& d = r.desc;
  const Vec3 s = glm::abs(r.scale);
  r.shape.reset();
  r.triangles.reset();
  r.hull = hull;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(Bt(half));
      box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
      r.volume = 8.0f * half.x * half.y * half.z;
      r.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      const float radius = std::max(std::abs(d.radius) * std::max(s.x, std::max(s.y, s.z)), 1e-4f);
      r.volume = 4.18879f * radius * radius * radius;
      r.shape = std::make_unique<btSphereShape>(radius);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = std::max(std::abs(d.radius) * across, 1e-4f);
      const float cylinder = std::max(std::abs(d.height) * s[axis] - 2.0f * radius, 0.0f);
      r.volume = 3.14159265f * radius * radius * cylinder + 4.18879f * radius * radius * radius;
      if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const Mesh* mesh = d.mesh;
      const bool indicesFit =
          mesh && std::all_of(mesh->indices.begin(), mesh->indices.end(),
                              [&](std::uint32_t i) { return i < mesh->vertices.size(); });
      if (!mesh || mesh->vertices.empty() || (!hull && mesh->indices.size() < 3) || !indicesFit) {
        LogError("MeshCollider on '" + r.collider->gameObject()->name() +
                 "': no mesh with valid triangles; the collider is left out");
        r.built = false;
        r.failed = true;
        return false;
      }
      const Vec3 scale = r.scale;
      if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : mesh->vertices) shape->addPoint(Bt(v * scale), false);
        shape->recalcLocalAabb();
        r.shape = std::move(shape);
      } else {
        std::optional<TriangleShape> made = meshShapesAhead.Take(*mesh, scale);
        if (!made) made = BuildTriangleShape(mesh->vertices, mesh->indices, scale);
        r.triangles = std::move(made->triangles);
        r.shape = std::move(made->shape);
      }
      btVector3 lo, hi;
      r.shape->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 e = hi - lo;
      r.volume = std::max(e.x() * e.y() * e.z(), 1e-6f);
      break;
    }
  }
  r.shape->setUserPointer(&r);
  r.failed = false;
  return true;
}

// The Transform's pose without scale: Bullet's frame for the body before the offset.
btTransform PhysicsWorld::Impl::BodyPose(const BodyRecord& b) const {
  const Transform* t = b.transform;
  return Bt(t->position(), t->rotation());
}

// The collider's shape pose in its body's frame, from the local placements between
// them only, so it stays bit-identical while nothing is moved by code.
btTransform PhysicsWorld::Impl::LocalPose(const ColliderRecord& r, const BodyRecord& b) const {
  const Transform* bodyT = b.transform;
  Mat4 m(1.0f);
  Quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const Transform* t = r.transform; t && t != bodyT; t = t->parent()) {
    const Mat4 local = glm::translate(Mat4(1.0f), t->localPosition()) *
                       glm::mat4_cast(t->localRotation()) * glm::scale(Mat4(1.0f), t->localScale());
    m = local * m;
    q = t->localRotation() * q;
  }
  m = glm::scale(Mat4(1.0f), bodyT->lossyScale()) * m;
  const Vec3 p = Vec3(m * Vec4(r.desc.center, 1.0f));
  return Bt(p, glm::normalize(q));
}

btTransform PhysicsWorld::Impl::StaticPose(const ColliderRecord& r) const {
  const Transform* t = r.transform;
  const Vec3 c = r.desc.center;
  const Vec3 p = (c == Vec3(0.0f)) ? t->position() : t->TransformPoint(c);
  return Bt(p, t->rotation());
}

void PhysicsWorld::Impl::SetBodyShape(BodyRecord& b, btVector3& inertia) {
  btRigidBody& body = *b.body;
  b.compound.reset();
  b.offset.setIdentity();
  const float mass = std::max(b.rb->mass, 1e-7f);
  if (b.solids.empty()) {
    body.setCollisionShape(&b.empty);
    inertia = btVector3(1, 1, 1) * (mass / 6.0f);
  } else if (b.solids.size() == 1) {
    ColliderRecord& c = *b.solids[0];
    c.local = LocalPose(c, b);
    c.placementBodies = 0;
    b.offset = c.local;
    body.setCollisionShape(c.shape.get());
    c.shape->calculateLocalInertia(mass, inertia);
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    std::vector<btScalar> masses;
    float volume = 0.0f;
    for (ColliderRecord* c : b.solids) volume += c->volume;
    for (ColliderRecord* c : b.solids) {
      c->local = LocalPose(*c, b);
      c->placementBodies = 0;
      b.compound->addChildShape(c->local, c->shape.get());
      masses.push_back(mass * c->volume / volume);
    }
    btTransform principal;
    b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    const btTransform inv = principal.inverse();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
      b.compound->updateChildTransform(i, inv * b.solids[static_cast<std::size_t>(i)]->local,
                                       false);
    b.compound->recalculateLocalAabb();
    b.offset = principal;
    body.setCollisionShape(b.compound.get());
  }
  b.offsetInv = b.offset.inverse();
  b.rb->state().centerOfMass = ToVec(b.offset.getOrigin());
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
  ++builds;
  wakeableListed = false;
  if (b.inWorld) world.removeRigidBody(b.body.get());
  for (ColliderRecord* c : b.triggers) {
    if (c->inWorld) world.removeCollisionObject(c->object.get());
    c->inWorld = false;
  }
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  btVector3 inertia;
  SetBodyShape(b, inertia);
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  const int kinematicFlag = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() | kinematicFlag);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    rb.state().velocity = rb.state().angularVelocity = Vec3(0.0f);
  } else {
    body.setMassProps(std::max(rb.mass, 1e-7f), inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~kinematicFlag);
  }
  const btTransform pose = BodyPose(b) * b.offset;
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.updateInertiaTensor();
  world.addRigidBody(&body);
  b.inWorld = true;
  b.shapeDirty = false;
  b.gravity = Vec3(NAN);
  b.constraints = -1;
  b.allowSleep = -1;
  b.seenPos = rb.transform()->position();
  b.seenRot = rb.transform()->rotation();
  b.kinematicTarget = false;
  b.wasActive = true;
  CountDepth(b);
  body.activate(true);
  PlaceTriggers(b);
  for (ColliderRecord* c : b.triggers) {
    world.addCollisionObject(c->object.get());
    c->object->setActivationState(DISABLE_DEACTIVATION);
    c->inWorld = true;
  }
  for (auto& j : joints)
    if (j->own == &b || j->connected == &b) DropJoint(*j);
}

void PhysicsWorld::Impl::CountDepth(BodyRecord& b) {
  b.parent = b.transform->parent();
  b.depth = 0;
  for (const Transform* t = b.parent; t; t = t->parent())
    if (FindBody(t)) b.depth++;
}

void PhysicsWorld::Impl::RebuildStatic(ColliderRecord& r) {
  ++builds;
  r.staticDirty = false;
  quietListed = false;
  // Its shape may be a new one where the old one was.
  if (r.near) r.near->shapeBoxKnown = false;
  if (r.inWorld) {
    DropStill(r);
    world.removeCollisionObject(r.object.get());
  }
  const btTransform pose = StaticPose(r);
  r.object->setWorldTransform(pose);
  r.seenPos = r.collider->transform()->position();
  r.seenRot = r.collider->transform()->rotation();
  world.addCollisionObject(r.object.get());
  AddStill(r);
  r.object->forceActivationState(ISLAND_SLEEPING);
  r.inWorld = true;
  r.unmoved = false;
  WakeAround(*r.object);
}

}  // namespace engine
