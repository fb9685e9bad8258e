// Ray casts, overlap tests and bounds, answered from the world as the last sync left it.
#include "engine/physics/BulletWorld.h"

namespace engine {

void PhysicsWorld::Impl::PrepareQuery() {
  if (structureDirty) Sync(false);
  if (aabbsStale) {
    world.updateAabbs();
    aabbsStale = false;
  }
}

bool PhysicsWorld::Impl::Accepts(const ColliderRecord* r, int mask, bool triggers) const {
  if (!r || !r->collider) return false;
  if (r->trigger && !triggers) return false;
  return (mask & (1 << r->layer)) != 0;
}

btTransform PhysicsWorld::Impl::ShapeWorld(const ColliderRecord& r) const {
  if (!r.body || r.trigger) return r.object->getWorldTransform();
  const btTransform bodyWorld = r.body->body->getWorldTransform();
  if (!r.body->compound) return bodyWorld;
  for (std::size_t i = 0; i < r.body->solids.size(); ++i)
    if (r.body->solids[i] == &r)
      return bodyWorld * r.body->compound->getChildTransform(static_cast<int>(i));
  return bodyWorld;
}

bool PhysicsWorld::Impl::ContainsPoint(const ColliderRecord& r, const btVector3& p) const {
  const btVector3 l = ShapeWorld(r).inverse() * p;
  const btCollisionShape* s = r.shape.get();
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return std::abs(l.x()) < h.x() && std::abs(l.y()) < h.y() && std::abs(l.z()) < h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return l.length() < static_cast<const btSphereShape*>(s)->getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(s);
      const int up = c->getUpAxis();
      btVector3 q(0, 0, 0);  // the closest point of the capsule's core segment
      q[up] = std::clamp(l[up], -c->getHalfHeight(), c->getHalfHeight());
      return (l - q).length() < c->getRadius();
    }
    default:
      return false;
  }
}

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
  const PhysicsWorld::Impl& w;
  int mask;
  bool triggers;
  bool all;
  // Only whether anything is hit: the first hit kept ends the ray (a fraction of 0 stops
  // Bullet from testing what is left), whichever it is.
  bool any = false;
  int part = -1, triangle = -1;  // of a mesh the yes/no ray found
  btVector3 from, to;
  struct Hit {
    float fraction;
    ColliderRecord* collider;
    btVector3 normal;
  };
  std::vector<Hit> hits;  // every hit, for `all`
  // The hit kept, for the other rays (no heap for the ray that hits).
  bool kept = false;
  Hit best{};

  RayCallback(const PhysicsWorld::Impl& world, int m, bool t, bool a, btVector3 f, btVector3 e)
      : w(world), mask(m), triggers(t), all(a), from(f), to(e) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (s.single) return w.Accepts(s.single, mask, triggers);
    return s.body != nullptr && !s.body->solids.empty();
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = ColliderAt(r.m_collisionObject, child);
    if (!w.Accepts(c, mask, triggers) || w.ContainsPoint(*c, from)) return m_closestHitFraction;
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      hits.push_back({r.m_hitFraction, c, n});
      return m_closestHitFraction;
    }
    if (any) {
      part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
      triangle = child;
      kept = true;
      best = {r.m_hitFraction, c, n};
      m_collisionObject = r.m_collisionObject;
      m_closestHitFraction = 0.0f;
      return m_closestHitFraction;
    }
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    kept = true;
    best = {r.m_hitFraction, c, n};
    return m_closestHitFraction;
  }
};

// Margins far above the rounding of the course's coordinates.
constexpr btScalar kSure = 0.02f;
constexpr btScalar kSureFarthest = 4096.0f;

// Whether the segment crosses the triangle's plane with both ends well apart from it, at a
// point well inside the triangle's edges.
bool CrossesWellInside(const btVector3 (&t)[3], const btVector3& from, const btVector3& to) {
  const btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
  const btScalar area = n.length();
  if (!(area > 1e-6f)) return false;
  const btVector3 u = n / area;
  const btScalar a = u.dot(from - t[0]), b = u.dot(to - t[0]);
  if (!((a >= kSure && b <= -kSure) || (a <= -kSure && b >= kSure))) return false;
  const btVector3 p = from + (to - from) * (a / (a - b));
  for (int i = 0; i < 3; ++i) {
    const btVector3 edge = t[(i + 1) % 3] - t[i];
    const btVector3 inward = u.cross(edge) / edge.length();
    if (!((p - t[i]).dot(inward) >= kSure)) return false;
  }
  return true;
}

// Whether Bullet's ray test surely finds that static triangle mesh, told without running it
// from the triangle the last yes/no ray found on it or one next to it in the mesh: the ray
// crosses it well inside. Bullet tests every triangle whose box in the mesh's tree the ray
// passes (that box holds the crossing) by where the ray crosses the triangle's plane, and
// reports such a crossing; the mesh's broadphase box holds the crossing too, the ray's
// filter takes the mesh, and no mesh holds a ray's start. `triangle` becomes the one found.
bool SurelyHitsMesh(const RayCallback& cb, const btBroadphaseProxy& proxy, int part, int jump,
                    int& triangle) {
  const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  if (part < 0 || triangle < 0 || o->getUserIndex() != kColliderObject) return false;
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
  const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(shape);
  const btStridingMeshInterface* faces = mesh->getMeshInterface();
  const btVector3 one(1, 1, 1);
  if (!(mesh->getLocalScaling() == one) || !(faces->getScaling() == one) ||
      part >= faces->getNumSubParts())
    return false;
  const btTransform& pose = o->getWorldTransform();
  const btVector3 from = pose.invXform(cb.from), to = pose.invXform(cb.to);
  for (const btVector3* v : {&cb.from, &cb.to, &from, &to})
    for (int i = 0; i < 3; ++i)
      if (!(std::abs((*v)[i]) < kSureFarthest)) return false;
  const unsigned char* vertices = nullptr;
  const unsigned char* indices = nullptr;
  int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
  PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
  faces->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride,
                                          &indices, indexStride, faceCount, indexType, part);
  bool sure = false;
  if (vertexType == PHY_FLOAT && (indexType == PHY_INTEGER || indexType == PHY_SHORT)) {
    // The last triangle, its neighbours, and those as far on as the last jump went.
    const int last = triangle, on = last + jump;
    const int candidates[] = {last, last + 1, last - 1, on, on + 1, on - 1, on + 2};
    for (int c = 0; c < (jump ? 7 : 3); ++c) {
      const int t = candidates[c];
      if (t < 0 || t >= faceCount) continue;
      btVector3 corners[3];
      bool inMesh = true;
      for (int k = 0; k < 3; ++k) {
        const unsigned char* at = indices + static_cast<std::ptrdiff_t>(t) * indexStride;
        const int index = indexType == PHY_INTEGER
                              ? static_cast<int>(reinterpret_cast<const unsigned int*>(at)[k])
                              : static_cast<int>(reinterpret_cast<const unsigned short*>(at)[k]);
        inMesh = inMesh && index >= 0 && index < vertexCount;
        if (!inMesh) break;
        const auto* xyz = reinterpret_cast<const float*>(
            vertices + static_cast<std::ptrdiff_t>(index) * vertexStride);
        corners[k] = btVector3(xyz[0], xyz[1], xyz[2]);
      }
      if (inMesh && CrossesWellInside(corners, from, to)) {
        triangle = t;
        sure = true;
        break;
      }
    }
  }
  faces->unLockReadOnlyVertexBase(part);
  return sure && cb.needsCollision(const_cast<btBroadphaseProxy*>(&proxy));
}

void CheckSureHit([[maybe_unused]] PhysicsWorld::Impl& w, [[maybe_unused]] const RayCallback& cb,
                  [[maybe_unused]] const btVector3& from, [[maybe_unused]] const btVector3& to) {
#ifndef NDEBUG
  RayCallback plain(w, cb.mask, cb.triggers, false, from, to);
  plain.any = true;
  w.world.rayTest(from, to, plain);
  if (!plain.kept) LogError("PhysicsWorld: a ray sure to hit a mesh missed it");
#endif
}

// Debug builds cast a yes/no ray that tried a leaf first again as Bullet casts it.
void CheckFirstTried([[maybe_unused]] PhysicsWorld::Impl& w, [[maybe_unused]] const RayCallback& cb,
                     [[maybe_unused]] const btVector3& from, [[maybe_unused]] const btVector3& to) {
#ifndef NDEBUG
  RayCallback plain(w, cb.mask, cb.triggers, false, from, to);
  plain.any = true;
  w.world.rayTest(from, to, plain);
  if (plain.kept != cb.kept)
    LogError("PhysicsWorld: a yes/no ray that tried a leaf first answered otherwise");
#endif
}

RaycastHit MakeHit(const RayCallback::Hit& h, const Vec3& origin, const Vec3& dir, float length) {
  RaycastHit hit;
  hit.distance = h.fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(ToVec(h.normal));
  hit.collider = h.collider->collider;
  hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
  hit.transform = hit.collider->transform();
  return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0.0f)) return false;
  impl_->PrepareQuery();
  const Vec3 dir = direction / len;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  RayCallback cb(*impl_, layerMask, impl_->Triggers(triggers), false, from, to);
  cb.any = hit == nullptr;
  // A yes/no ray's answer does not depend on which leaf it meets first: it tries first the
  // one the last such ray found something on (the ground under a vehicle, step after step).
  RayFocusBroadphase& broadphase = impl_->broadphase;
  const btBroadphaseProxy* first = cb.any ? broadphase.found() : nullptr;
  if (int triangle = broadphase.foundTriangle();
      first &&
      SurelyHitsMesh(cb, *first, broadphase.foundPart(), broadphase.foundJump(), triangle)) {
    CheckSureHit(*impl_, cb, from, to);
    broadphase.RememberFound(first, broadphase.foundPart(), triangle);
    broadphase.CountAnsweredFromFound();
    return true;
  }
  if (cb.any) broadphase.NextRayYesNo(first, &cb.m_closestHitFraction);
  impl_->world.rayTest(from, to, cb);
  if (first) CheckFirstTried(*impl_, cb, from, to);
  if (!cb.kept) return false;
  if (hit)
    *hit = MakeHit(cb.best, origin, dir, length);
  else
    broadphase.RememberFound(cb.m_collisionObject->getBroadphaseHandle(), cb.part, cb.triangle);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0.0f)) return out;
  impl_->PrepareQuery();
  const Vec3 dir = direction / len;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  RayCallback cb(*impl_, layerMask, impl_->Triggers(triggers), true, from, to);
  impl_->world.rayTest(from, to, cb);
  // Nearest first, one hit per collider (a mesh reports every triangle it crosses).
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  std::set<const ColliderRecord*> seen;
  for (const auto& h : cb.hits)
    if (seen.insert(h.collider).second) out.push_back(MakeHit(h, origin, dir, length));
  return out;
}

namespace {

bool Among(const std::vector<const Collider*>* among, const Collider* c) {
  return !among || std::find(among->begin(), among->end(), c) != among->end();
}

// The overlap's broadphase pass hands over every leaf near the ball; what is not among
// the colliders asked about skips the narrow phase (which keeps no state of its own).
bool BodyAmong(const std::vector<const Collider*>* among, const BodyRecord& b) {
  if (!among) return true;
  return std::any_of(b.solids.begin(), b.solids.end(),
                     [among](const ColliderRecord* c) { return Among(among, c->collider); });
}

// The Bullet object a collider is part of in the world, if it is in it.
const btCollisionObject* ObjectOf(const PhysicsWorld& world, const Collider& c) {
  const auto& link = c.link();
  const ColliderRecord* r = link.record;
  if (!r || link.world != &world) return nullptr;
  const btCollisionObject* o = r->body && !r->trigger ? r->body->body.get() : r->object.get();
  return o && o->getBroadphaseHandle() ? o : nullptr;
}

// Whether the box [lo, hi] touches the broadphase box of any of the colliders. What the
// overlap's narrow phase reports touches the ball, and a collider's shape lies inside its
// broadphase box (its own box grown by the contact threshold), which the query's sync has
// brought up to date.
bool AnyAmongNear(const PhysicsWorld& world, const std::vector<const Collider*>& among,
                  const btVector3& lo, const btVector3& hi) {
  for (const Collider* c : among) {
    const btCollisionObject* o = c ? ObjectOf(world, *c) : nullptr;
    if (!o) continue;
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) return true;
  }
  return false;
}

std::vector<Collider*> Overlap(const PhysicsWorld& world, PhysicsWorld::Impl& w, const Vec3& center,
                               float radius, int layerMask, bool triggers,
                               const std::vector<const Collider*>* among) {
  w.PrepareQuery();
  if (among) {
    const btScalar reach = std::max(radius, 1e-4f) + kNearMargin;
    const btVector3 c = Bt(center), r(reach, reach, reach);
    if (!AnyAmongNear(world, *among, c - r, c + r)) return {};
  }
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    const std::vector<const Collider*>* among;
    std::map<std::uint64_t, Collider*> found;  // by registration order
    Callback(const PhysicsWorld::Impl& world, const btCollisionObject* p, int m, bool t,
             const std::vector<const Collider*>* a)
        : w(world), probe(p), mask(m), triggers(t), among(a) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (s.single) return w.Accepts(s.single, mask, triggers) && Among(among, s.single->collider);
      return s.body != nullptr && !s.body->solids.empty() && BodyAmong(among, *s.body);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      const bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* o = firstIsProbe ? w1 : w0;
      auto* c = static_cast<ColliderRecord*>(o->getCollisionShape()->getUserPointer());
      if (!c) c = ColliderAt(o->getCollisionObject(), firstIsProbe ? i1 : i0);
      if (cp.getDistance() <= 0.0f && w.Accepts(c, mask, triggers) && Among(among, c->collider))
        found.emplace(c->order, c->collider);
      return 0.0f;
    }
  } cb(w, &probe, layerMask, triggers, among);
  w.world.contactTest(&probe, cb);
  std::vector<Collider*> out;
  for (auto& [order, c] : cb.found) out.push_back(c);
  return out;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  return Overlap(*this, *impl_, center, radius, layerMask, impl_->Triggers(triggers), nullptr);
}

std::vector<Collider*> PhysicsWorld::OverlapSphereAmong(const Vec3& center, float radius,
                                                        int layerMask,
                                                        QueryTriggerInteraction triggers,
                                                        const std::vector<const Collider*>& among) {
  return Overlap(*this, *impl_, center, radius, layerMask, impl_->Triggers(triggers), &among);
}

bool PhysicsWorld::AnyColliderNear(const Bounds& box, int layerMask,
                                   QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.PrepareQuery();
  // What the ray and overlap callbacks would accept, asked of every broadphase leaf
  // that touches the box; a query finds nothing the broadphase does not hand it. The
  // margin keeps the leaves a ray along the box's edge could still be handed.
  struct Finder : btBroadphaseAabbCallback {
    const Impl& w;
    int mask;
    bool triggers;
    bool found = false;
    Finder(const Impl& world, int m, bool t) : w(world), mask(m), triggers(t) {}
    bool process(const btBroadphaseProxy* proxy) override {
      if (found) return false;
      const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      found = s.single ? w.Accepts(s.single, mask, triggers)
                       : (s.body != nullptr && !s.body->solids.empty());
      return !found;
    }
  } finder(w, layerMask, w.Triggers(triggers));
  const btVector3 margin(kNearMargin, kNearMargin, kNearMargin);
  w.broadphase.aabbTest(Bt(box.min()) - margin, Bt(box.max()) + margin, finder);
  return finder.found;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
  impl_->PrepareQuery();
  ColliderRecord* r = c.link().record;
  if (!r || !r->built || !r->shape) return Bounds{c.transform()->position(), Vec3(0.0f)};
  btVector3 lo, hi;
  r->shape->getAabb(impl_->ShapeWorld(*r), lo, hi);
  return Bounds{ToVec((lo + hi) * 0.5f), ToVec((hi - lo) * 0.5f)};
}

}  // namespace engine
