// After each step: poses written back, contacts found and turned into trigger and
// collision callbacks.
#include "engine/physics/BulletWorld.h"

namespace engine {

void PhysicsWorld::Impl::WritePose(BodyRecord& b) {
  const btTransform t = b.body->getWorldTransform() * b.offsetInv;
  b.transform->SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
}

void PhysicsWorld::Impl::PullBodies() {
  written.clear();
  bool nested = false;
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    if (!b.rb || !b.inWorld) continue;
    Rigidbody::State& s = b.rb->state();
    if (b.kinematic) {
      s.velocity = ToVec(b.body->getLinearVelocity());
      s.angularVelocity = ToVec(b.body->getAngularVelocity());
      if (!b.kinematicTarget) continue;
      b.transform->SetPositionAndRotation(b.targetPos, b.targetRot);
    } else {
      const bool active = b.body->isActive();
      s.sleeping = !active;
      if (!active && !b.wasActive) continue;
      b.wasActive = active;
      btVector3 w = b.body->getAngularVelocity();
      const float max = b.rb->maxAngularVelocity;
      if (w.length2() > max * max) b.body->setAngularVelocity(w = w.normalized() * max);
      s.velocity = ToVec(b.body->getLinearVelocity());
      s.angularVelocity = ToVec(w);
      WritePose(b);
    }
    written.push_back(&b);
    nested |= b.depth > 0;
  }
  // A body under another body is written again once the one above is in place.
  if (nested) RewriteNested();
  for (BodyRecord* b : written) {
    b->seenPos = b->transform->position();
    b->seenRot = b->transform->rotation();
    b->kinematicTarget = false;
  }
  aabbsStale = true;
}

void PhysicsWorld::Impl::RewriteNested() {
  std::vector<BodyRecord*> inner;
  for (auto& b : bodies)
    if (b->rb && b->inWorld && b->depth > 0) inner.push_back(b.get());
  std::stable_sort(inner.begin(), inner.end(),
                   [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
  for (BodyRecord* b : inner) {
    if (b->kinematic && b->kinematicTarget)
      b->transform->SetPositionAndRotation(b->targetPos, b->targetRot);
    else if (!b->kinematic)
      WritePose(*b);
    if (std::find(written.begin(), written.end(), b) == written.end()) written.push_back(b);
  }
}

namespace {

// The Bullet object that a collider's contacts are reported on.
const btCollisionObject* ObjectOf(const ColliderRecord& r) {
  if (r.inWorld) return r.object.get();
  return r.body ? r.body->body.get() : nullptr;
}

// Neither side can have moved: Bullet did not test the pair this step.
bool Frozen(const ContactPair& t) {
  const btCollisionObject* a = ObjectOf(*t.ra);
  const btCollisionObject* b = ObjectOf(*t.rb);
  return a && b && !a->isActive() && !b->isActive();
}

}  // namespace

namespace {

// The collider every point on a side belongs to, when that does not depend on the
// point (`fixed`): a static collider or trigger, a body of one collider, or none at all.
struct SideCollider {
  bool fixed = false;
  ColliderRecord* collider = nullptr;
};

SideCollider FixedCollider(const btCollisionObject* o) {
  if (o->getUserIndex() == kColliderObject)
    return {true, static_cast<ColliderRecord*>(o->getUserPointer())};
  if (o->getUserIndex() != kBodyObject) return {true, nullptr};
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->solids.size() == 1) return {true, b->solids[0]};
  return {};
}

}  // namespace

void PhysicsWorld::Impl::FindTouches() {
  found.clear();
  // A point of c0 against c1 that touches: one entry per pair, in the order met.
  auto offer = [this](ColliderRecord* c0, ColliderRecord* c1, bool trigger,
                      const btPersistentManifold* m) {
    Found f;
    f.aIsBody0 = c0->id < c1->id;
    f.touch.ra = f.aIsBody0 ? c0 : c1;
    f.touch.rb = f.aIsBody0 ? c1 : c0;
    f.touch.a = f.touch.ra->id;
    f.touch.b = f.touch.rb->id;
    f.touch.trigger = trigger;
    f.manifold = m;
    f.order = static_cast<int>(found.size());
    if (!found.empty() && found.back().touch.SameKey(f.touch)) return;
    found.push_back(f);
  };
  auto usable = [](const ColliderRecord* c0, const ColliderRecord* c1) {
    return c0 && c1 && c0->collider && c1->collider && c0 != c1;
  };
  // A solid contact counts from the step the solver first pushed on it.
  auto touches = [](const btManifoldPoint& pt, bool trigger) {
    return trigger ? pt.getDistance() <= kTriggerContact
                   : pt.getDistance() <= kContactOffset || pt.getAppliedImpulse() > 0;
  };
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0 || (!m->getBody0()->isActive() && !m->getBody1()->isActive())) continue;
    const SideCollider s0 = FixedCollider(m->getBody0());
    const SideCollider s1 = FixedCollider(m->getBody1());
    if (s0.fixed && s1.fixed) {
      // Every point is of the same pair: the first that touches is the pair's entry.
      if (!usable(s0.collider, s1.collider)) continue;
      const bool trigger = s0.collider->trigger || s1.collider->trigger;
      for (int k = 0; k < points; ++k) {
        if (!touches(m->getContactPoint(k), trigger)) continue;
        offer(s0.collider, s1.collider, trigger, m);
        break;
      }
      continue;
    }
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRecord* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      ColliderRecord* c1 = ColliderAt(m->getBody1(), pt.m_index1);
      if (!usable(c0, c1)) continue;
      const bool trigger = c0->trigger || c1->trigger;
      if (touches(pt, trigger)) offer(c0, c1, trigger, m);
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.touch < y.touch || (x.touch.SameKey(y.touch) && x.order < y.order);
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Found& x, const Found& y) { return x.touch.SameKey(y.touch); }),
              found.end());
}

std::vector<PhysicsEvent> PhysicsWorld::Impl::ScanContacts() {
  FindTouches();
  std::vector<PhysicsEvent> events;
  events.reserve(touching.size() + found.size());  // at most one per pair
  auto event = [&](EventKind kind, const ContactPair& t) {
    events.push_back({kind, t.ra->collider, t.rb->collider, nullptr});
  };
  now.clear();
  std::size_t i = 0, j = 0;
  while (i < touching.size() || j < found.size()) {
    if (i < touching.size() && j < found.size() && touching[i].SameKey(found[j].touch)) {
      if (found[j].touch.trigger) event(EventKind::TriggerStay, found[j].touch);
      now.push_back(found[j].touch);
      ++i, ++j;
    } else if (i < touching.size() && (j == found.size() || touching[i] < found[j].touch)) {
      // Pairs of sleeping bodies were not tested: they stay as they were.
      if (Frozen(touching[i]))
        now.push_back(touching[i]);
      else if (touching[i].trigger)
        event(EventKind::TriggerExit, touching[i]);
      ++i;
    } else {
      const Found& f = found[j++];
      now.push_back(f.touch);
      if (f.touch.trigger) {
        event(EventKind::TriggerEnter, f.touch);
        continue;
      }
      event(EventKind::CollisionEnter, f.touch);
      auto& sides = events.back().collision = std::make_unique<CollisionSides>();
      FillCollision(sides->forA, *f.touch.ra, *f.touch.rb, *f.manifold, f.aIsBody0);
      FillCollision(sides->forB, *f.touch.rb, *f.touch.ra, *f.manifold, !f.aIsBody0);
    }
  }
  std::swap(touching, now);
  return events;
}

void PhysicsWorld::Impl::FillCollision(Collision& out, ColliderRecord& self, ColliderRecord& other,
                                       const btPersistentManifold& m, bool selfIsBody0) const {
  Collider* oc = other.collider;
  out.collider = oc;
  out.gameObject = oc->gameObject();
  out.transform = oc->transform();
  out.rigidbody = other.body ? other.body->rb : nullptr;
  const Vec3 vSelf = self.body ? self.body->preStepVelocity : Vec3(0.0f);
  const Vec3 vOther = other.body ? other.body->preStepVelocity : Vec3(0.0f);
  out.relativeVelocity = vOther - vSelf;
  const float sign = selfIsBody0 ? 1.0f : -1.0f;
  for (int k = 0; k < m.getNumContacts(); ++k) {
    const btManifoldPoint& pt = m.getContactPoint(k);
    ColliderRecord* c0 = ColliderAt(m.getBody0(), pt.m_index0);
    ColliderRecord* c1 = ColliderAt(m.getBody1(), pt.m_index1);
    if ((selfIsBody0 ? c0 : c1) != &self || (selfIsBody0 ? c1 : c0) != &other) continue;
    ContactPoint cp;
    cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 towards body 0.
    cp.normal = ToVec(pt.m_normalWorldOnB) * sign;
    cp.separation = pt.getDistance();
    cp.thisCollider = self.collider;
    cp.otherCollider = oc;
    out.impulse += cp.normal * pt.getAppliedImpulse();
    out.contacts.push_back(cp);
  }
}

namespace {

bool Live(const Collider* c) {
  if (!c || !c->link().record) return false;
  const GameObject* g = c->gameObject();
  return g->ActiveInHierarchy() && !g->IsDestroying();
}

// Physics callbacks go to every behaviour on the object, enabled or not.
std::uint8_t CallbackOf(EventKind kind) {
  switch (kind) {
    case EventKind::TriggerEnter:
      return Behaviour::kLacksTriggerEnter;
    case EventKind::TriggerStay:
      return Behaviour::kLacksTriggerStay;
    case EventKind::TriggerExit:
      return Behaviour::kLacksTriggerExit;
    case EventKind::CollisionEnter:
      return Behaviour::kLacksCollisionEnter;
  }
  return 0;
}

void SendTo(GameObject* g, EventKind kind, Collider& other, const Collision* collision) {
  const std::uint8_t callback = CallbackOf(kind);
  for (std::size_t i = 0; i < g->components().size(); ++i) {
    auto* b = g->components()[i]->AsBehaviour();
    // A behaviour without the callback would only run its empty default.
    if (!b || b->Lacks(callback)) continue;
    if (!b->IsAlive() || !other.IsAlive() || g->IsDestroying()) continue;
    switch (kind) {
      case EventKind::TriggerEnter:
        b->OnTriggerEnter(other);
        break;
      case EventKind::TriggerStay:
        b->OnTriggerStay(other);
        break;
      case EventKind::TriggerExit:
        b->OnTriggerExit(other);
        break;
      case EventKind::CollisionEnter:
        b->OnCollisionEnter(*collision);
        break;
    }
  }
}

// Whether no component of an object would take the callback: every behaviour on it was
// found to lack it. Remembered with the object's and its components' InstanceIds (never
// reused): while they are the same, so is the answer, as a behaviour that lacks a
// callback lacks it for good. A stay sent only to such objects would do nothing.
//
// An object's components are only ever added at the end of its list or taken out of it,
// the others keeping their order; so a list as long as the remembered one that ends in
// the same component is that list (whatever was added after it has gone again). Debug
// builds compare the whole list.
class QuietObjects {
 public:
  bool Quiet(GameObject& g, std::uint8_t callback) {
    const auto& components = g.components();
    Memo& memo = memos_[g.InstanceId() % kSlots];
    if (memo.object == g.InstanceId() && memo.callback == callback &&
        memo.components.size() == components.size() &&
        (components.empty() || components.back()->InstanceId() == memo.components.back())) {
#ifndef NDEBUG
      for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i]->InstanceId() != memo.components[i])
          LogError("Physics: an object's components changed in a way its stay memo missed");
#endif
      return true;
    }
    memo.object = 0;
    for (const auto& c : components) {
      const Behaviour* b = c->AsBehaviour();
      if (b && !b->Lacks(callback)) return false;
    }
    memo.object = g.InstanceId();
    memo.callback = callback;
    memo.components.clear();
    for (const auto& c : components) memo.components.push_back(c->InstanceId());
    return true;
  }

 private:
  // One object per slot (by its id); another object in the slot takes it over.
  struct Memo {
    std::uint64_t object = 0;
    std::uint8_t callback = 0;
    std::vector<std::uint64_t> components;
  };
  static constexpr std::size_t kSlots = 256;
  std::array<Memo, kSlots> memos_;
};

QuietObjects g_quietStays;

// The objects Deliver would send to for one side: the collider's and its body's.
bool QuietSide(Collider& c, Rigidbody* body) {
  return g_quietStays.Quiet(*c.gameObject(), Behaviour::kLacksTriggerStay) &&
         (!body || !body->IsAlive() || body->gameObject() == c.gameObject() ||
          g_quietStays.Quiet(*body->gameObject(), Behaviour::kLacksTriggerStay));
}

// To the collider's own object and to its body's object.
void Deliver(Collider& self, Collider& other, EventKind kind, const Collision* collision,
             Rigidbody* body) {
  GameObject* own = self.gameObject();
  SendTo(own, kind, other, collision);
  if (body && body->IsAlive() && body->gameObject() != own && self.IsAlive())
    SendTo(body->gameObject(), kind, other, collision);
}

}  // namespace

void PhysicsWorld::Impl::Dispatch(std::vector<PhysicsEvent>& events) {
  dispatching++;
  for (PhysicsEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    const bool exit = e.kind == EventKind::TriggerExit;
    // An exit still reaches the side that lives on when the other one went away.
    if (!a || !b || (!exit && (!Live(a) || !Live(b)))) continue;
    Rigidbody* bodyA =
        a->link().record && a->link().record->body ? a->link().record->body->rb : nullptr;
    Rigidbody* bodyB =
        b->link().record && b->link().record->body ? b->link().record->body->rb : nullptr;
    // A stay nobody on either side takes: nothing would run.
    if (e.kind == EventKind::TriggerStay && QuietSide(*a, bodyA) && QuietSide(*b, bodyB)) continue;
    const Ref<Rigidbody> refA = bodyA, refB = bodyB;
    const Collision* forA = e.collision ? &e.collision->forA : nullptr;
    const Collision* forB = e.collision ? &e.collision->forB : nullptr;
    if (!exit || Live(a)) Deliver(*a, *b, e.kind, forA, refA.get());
    if (e.a.get() && e.b.get() && (exit ? Live(b) : Live(a) && Live(b)))
      Deliver(*b, *a, e.kind, forB, refB.get());
    FlushExits();
  }
  dispatching--;
}

void PhysicsWorld::Impl::QueueExitsFor(std::uint64_t id, Collider& removed) {
  const bool report = !removed.gameObject()->IsDestroying();
  std::erase_if(touching, [&](const ContactPair& t) {
    if (t.a != id && t.b != id) return false;
    if (report && t.trigger) {
      Collider* other = (t.a == id ? t.rb : t.ra)->collider;
      pendingExits.push_back({EventKind::TriggerExit, other, &removed, nullptr});
    }
    return true;
  });
}

void PhysicsWorld::Impl::FlushExits() {
  while (!pendingExits.empty()) {
    std::vector<PhysicsEvent> batch = std::move(pendingExits);
    pendingExits.clear();
    for (PhysicsEvent& e : batch) {
      Collider* receiver = e.a.get();
      Collider* removed = e.b.get();
      if (!receiver || !removed || !Live(receiver)) continue;
      Rigidbody* body = receiver->link().record->body ? receiver->link().record->body->rb : nullptr;
      dispatching++;
      Deliver(*receiver, *removed, EventKind::TriggerExit, nullptr, body);
      dispatching--;
    }
  }
}

}  // namespace engine
