// Colliders' values and their Transforms are read before every step; the world skips
// what did not change. A change made by code after some steps must give what the same
// collider built that way from the start gives, and nothing unchanged is rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Quat;
using engine::Transform;

class ColliderChangeTest : public PhysicsTest {
 public:
  // A floating body with a box two links below it and a ball one link below it, and
  // a static box, ball and capsule beside it.
  struct Rig {
    GameObject* cart = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    engine::BoxCollider* box = nullptr;
    engine::SphereCollider* ball = nullptr;
    engine::BoxCollider* wall = nullptr;
    engine::SphereCollider* buoy = nullptr;
    engine::CapsuleCollider* post = nullptr;
  };

  // The colliders stand well apart around x, so a second rig at another x is the same scene
  // shifted along one axis. With the arm at (0, 0, 2) and the hand one up from it, the box sits at
  // (x, 5, 2); the arm's 30 degree turn about y leaves that point alone but turns the box.
  Rig MakeRig(float x, bool triggers) {
    Rig r;
    r.cart = GameObject::Create("cart");
    r.cart->transform()->SetPosition(Vec3(x, 4, 0));
    engine::Rigidbody* rb = Body(r.cart, 1.0f, false);
    // Nothing pushes the floating cart, so without this it would be free to fall asleep during the
    // steps.
    rb->allowSleep = false;
    r.arm = engine_->CreateObject("arm", r.cart->transform())->transform();
    r.arm->SetLocalPosition(Vec3(0, 0, 2));
    r.arm->SetLocalEulerAngles(Vec3(0, 30, 0));
    r.hand = engine_->CreateObject("hand", r.arm)->transform();
    r.hand->SetLocalPosition(Vec3(0, 1, 0));
    r.box = r.hand->gameObject()->AddComponent<engine::BoxCollider>();
    r.box->isTrigger = triggers;
    GameObject* finger = engine_->CreateObject("finger", r.arm);
    finger->transform()->SetLocalPosition(Vec3(1, 0, 0));
    r.ball = finger->AddComponent<engine::SphereCollider>();
    r.ball->isTrigger = triggers;
    r.wall = Box("wall", Vec3(x + 6, 4, 0))->GetComponent<engine::BoxCollider>();
    r.wall->isTrigger = triggers;
    r.buoy = Ball("buoy", Vec3(x - 6, 4, 0))->GetComponent<engine::SphereCollider>();
    r.buoy->isTrigger = triggers;
    GameObject* post = GameObject::Create("post");
    post->transform()->SetPosition(Vec3(x, 4, -6));
    r.post = post->AddComponent<engine::CapsuleCollider>();
    r.post->isTrigger = triggers;
    return r;
  }

 protected:
  // The order is fixed, because the first test pairs the colliders of two rigs by index.
  static std::vector<engine::Collider*> CollidersOf(const Rig& r) {
    return {r.box, r.ball, r.wall, r.buoy, r.post};
  }
};

struct Change {
  std::string name;
  std::function<void(ColliderChangeTest::Rig&)> apply;
  // Expected outcome, checked against the bounds read before and after the change. It is false
  // where only a trigger flag flips, and for the new parent, which must leave the hand where it
  // stands in the world.
  bool moves = true;  // some collider's box moves or grows
};

// Each entry is applied to rigs at different x, so it must work relative to the rig: local values,
// or Translate for the wall. The switches negate the flag rather than set it, so they are a real
// change both for rigs of solids and for rigs of triggers.
const std::vector<Change>& Changes() {
  using Rig = ColliderChangeTest::Rig;
  static const std::vector<Change> changes = {
      {"hand moved", [](Rig& r) { r.hand->SetLocalPosition(Vec3(0.5f, 1, 0)); }},
      {"arm turned", [](Rig& r) { r.arm->SetLocalEulerAngles(Vec3(20, 30, 0)); }},
      {"hand scaled", [](Rig& r) { r.hand->SetLocalScale(Vec3(2, 1, 1)); }},
      {"cart scaled", [](Rig& r) { r.cart->transform()->SetLocalScale(Vec3(1.5f)); }},
      {"box resized", [](Rig& r) { r.box->size = Vec3(2, 0.5f, 1); }},
      {"box centre moved", [](Rig& r) { r.box->center = Vec3(0, 0.5f, 0); }},
      {"ball grown", [](Rig& r) { r.ball->radius = 0.8f; }},
      {"ball centre moved", [](Rig& r) { r.ball->center = Vec3(0, 0, 0.5f); }},
      {"hand under the cart", [](Rig& r) { r.hand->SetParent(r.cart->transform()); }, false},
      {"box switched", [](Rig& r) { r.box->isTrigger = !r.box->isTrigger; }, false},
      {"ball switched", [](Rig& r) { r.ball->isTrigger = !r.ball->isTrigger; }, false},
      {"wall moved", [](Rig& r) { r.wall->transform()->Translate(Vec3(0, 1, 0)); }},
      {"wall scaled", [](Rig& r) { r.wall->transform()->SetLocalScale(Vec3(1, 2, 1)); }},
      {"wall resized", [](Rig& r) { r.wall->size = Vec3(1, 3, 1); }},
      {"buoy grown", [](Rig& r) { r.buoy->radius = 1.5f; }},
      {"wall switched", [](Rig& r) { r.wall->isTrigger = !r.wall->isTrigger; }, false},
      {"post grown", [](Rig& r) { r.post->height = 3.0f; }},
      {"post turned", [](Rig& r) { r.post->direction = 0; }},
      {"post thickened", [](Rig& r) { r.post->radius = 0.7f; }},
  };
  return changes;
}

// Whether a query that leaves triggers out finds the collider at its own centre.
bool SolidThere(engine::Collider& c) {
  // The small sphere may touch other colliders as well, so the result is searched for this very
  // one. A trigger is left out of the query and gives false even when its bounds are right, which
  // is how a flipped flag shows.
  const auto found =
      engine::Physics::OverlapSphere(c.bounds().center, 0.05f, engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Ignore);
  return std::find(found.begin(), found.end(), &c) != found.end();
}

// dx is added to the wanted centre to bring one rig over the other: the early wall at x = 106 with
// dx = -100 must match the late wall at x = 6. Extents need no shift.
void ExpectSameBounds(const engine::Bounds& got, const engine::Bounds& want, float dx,
                      const std::string& what) {
  ExpectNear(got.center, want.center + Vec3(dx, 0, 0), 1e-4f, what + " centre");
  ExpectNear(got.extents, want.extents, 1e-4f, what + " extents");
}

// Two equal rigs run side by side, one changed before its first step and one after three steps.
// One more step must make them agree on bounds, on having a body and on being solid.
TEST_F(ColliderChangeTest, AChangeAfterSomeStepsGivesWhatItGivesFromTheStart) {
  for (const Change& change : Changes()) {
    for (bool triggers : {false, true}) {
      SCOPED_TRACE(change.name + (triggers ? ", triggers" : ", solids"));
      Rig late = MakeRig(0.0f, triggers);
      Rig early = MakeRig(100.0f, triggers);
      // Far from both rigs, so its removal later cannot touch them.
      GameObject* spare = Box("spare", Vec3(0.0f, 0.0f, 60.0f));
      // Applied before any step, so the world first reads this rig with its final values.
      change.apply(early);
      Steps(3);
      std::vector<engine::Bounds> before;
      for (engine::Collider* c : CollidersOf(late)) before.push_back(c->bounds());
      // A collider that goes in the same frame (the next sync sweeps it) hides no change.
      engine::Engine::Get().DestroyImmediate(spare);
      change.apply(late);  // the world has nothing new to build: only the change counts
      // A single step has to be enough for the world to take the change up.
      Steps(1);
      bool moved = false;
      const auto a = CollidersOf(late), b = CollidersOf(early);
      for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string what = a[i]->gameObject()->name();
        ExpectSameBounds(a[i]->bounds(), b[i]->bounds(), -100.0f, what);
        EXPECT_EQ(a[i]->attachedRigidbody() != nullptr, b[i]->attachedRigidbody() != nullptr)
            << what;
        EXPECT_EQ(SolidThere(*a[i]), SolidThere(*b[i])) << what;
        const engine::Bounds now = a[i]->bounds();
        // The threshold lies above rounding noise and far below the real changes: a post whose
        // height goes from 2 to 3 gains 0.5 in its y extent. One collider past it is enough to set
        // the flag.
        moved |= glm::length(now.center - before[i].center) > 1e-3f ||
                 glm::length(now.extents - before[i].extents) > 1e-3f;
      }
      EXPECT_EQ(moved, change.moves);
      // The next round builds its rigs at the same places, so these must be gone by then. Arm,
      // hand and finger hang below the cart, even after the change of parent, and are not listed.
      for (const Rig* rig : {&late, &early}) {
        engine::Destroy(rig->cart);
        engine::Destroy(rig->wall->gameObject());
        engine::Destroy(rig->buoy->gameObject());
        engine::Destroy(rig->post->gameObject());
      }
      Steps(1);
    }
  }
}

// The cases share one box and one capsule and run in order, so each starts from what the earlier
// ones wrote. The first same-value writes rely on the components' defaults: size 1, no trigger,
// height 2.
TEST_F(ColliderChangeTest, OnlyAWriteThatChangesAValueCounts) {
  GameObject* g = GameObject::Create("post");
  auto* box = g->AddComponent<engine::BoxCollider>();
  auto* cap = g->AddComponent<engine::CapsuleCollider>();
  struct Case {
    std::string what;
    std::function<void()> write;
    bool counts;
  };
  const std::vector<Case> cases = {
      {"the same size", [&] { box->size = Vec3(1.0f); }, false},
      {"a new size", [&] { box->size = Vec3(2.0f, 1.0f, 1.0f); }, true},
      {"the same trigger flag", [&] { box->isTrigger = false; }, false},
      {"a trigger", [&] { box->isTrigger = true; }, true},
      {"a centre at minus zero", [&] { box->center = Vec3(-0.0f, 0.0f, 0.0f); }, true},
      {"the same height", [&] { cap->height = 2.0f; }, false},
      {"a new axis", [&] { cap->direction = 2; }, true},
  };
  for (const Case& c : cases) {
    // The counter is not tied to one collider, so only its difference across the write has
    // meaning, not its value.
    const std::uint64_t before = engine::ColliderValueChanges();
    c.write();
    EXPECT_EQ(engine::ColliderValueChanges() != before, c.counts) << c.what;
  }
  EXPECT_EQ(box->size, Vec3(2.0f, 1.0f, 1.0f));
  EXPECT_TRUE(box->isTrigger);
  // An equality check would pass for plain zero too; only the sign bit shows that minus zero was
  // stored.
  EXPECT_TRUE(std::signbit(box->center.get().x)) << "the written bits are kept";
  EXPECT_EQ(cap->direction, 2);
}

TEST_F(ColliderChangeTest, ASwitchedTriggerReportsAndStopsReportingAtTheNextStep) {
  Rig r = MakeRig(0.0f, true);
  // Placed in the middle of the hand's box. The finger's ball is about 1.41 units away, so the
  // counts come from the box alone.
  GameObject* probe = Ball("probe", r.hand->position(), 0.2f);
  Body(probe, 1.0f, false)->allowSleep = false;
  auto* seen = probe->AddComponent<Recorder>();
  Steps(3);
  const int stays = seen->stays;
  EXPECT_GT(stays, 0) << "the probe sits in the hand's trigger box";
  // The flag and the move are both written before the same step. With the flag alone, the box
  // would turn solid around the probe and push it, and the collision count at the end would not
  // stay zero.
  r.box->isTrigger = false;
  r.hand->SetLocalPosition(Vec3(0, 6, 0));  // a solid now, out of the probe's way
  Steps(1);
  EXPECT_EQ(seen->exits, 1);
  r.box->isTrigger = true;
  r.hand->SetLocalPosition(Vec3(0, 1, 0));
  Steps(1);
  // The first enter came during the opening three steps, the second from switching back and
  // returning.
  EXPECT_EQ(seen->enters, 2);
  EXPECT_EQ(seen->collisions, 0);
}

TEST_F(ColliderChangeTest, StepsThatChangeNothingBuildNothing) {
  Floor();
  Rig r = MakeRig(0.0f, false);
  Rig sensors = MakeRig(20.0f, true);
  GameObject* crate = Body(Box("crate", Vec3(3, 3, 3)))->gameObject();
  Steps(2);
  // Taken after the first steps have built everything, so any later growth is a rebuild.
  const std::uint64_t built = World().BuildCount();
  EXPECT_GT(built, 0u);
  Steps(60);  // the crate falls and lands, the carts float
  EXPECT_EQ(World().BuildCount(), built);
  // Proves the crate really moved while the count stood still: poses written by the simulation
  // itself must not pass for changes made by code.
  EXPECT_LT(crate->transform()->position().y, 1.0f);
  // A change rebuilds what it touches, once.
  r.box->size = Vec3(1.5f);
  sensors.hand->SetLocalPosition(Vec3(0, 2, 0));  // a trigger only moves: no rebuild
  // Several steps, so a change that was taken up again on each step would push the count past the
  // two builds expected.
  Steps(5);
  EXPECT_EQ(World().BuildCount(), built + 2) << "the box's shape and its body";
}

}  // namespace
}  // namespace physicstest
