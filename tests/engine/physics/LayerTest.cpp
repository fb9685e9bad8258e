/*
 * Checks the layer name table and masks, then how ignoring a layer pair or a collider pair decides
 * what touches. The drop tests let a ball fall on the floor slab and read its height: about 0.5
 * means it rests, one radius above the top at 0, and below -1 means its centre has passed the
 * slab's underside. Tests that build a scene per case reset the engine first and point engine_ at
 * the new one, because the fixture's World() reads it.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::Rigidbody;

class LayerTest : public PhysicsTest {};

TEST_F(LayerTest, NamesNumbersAndMasks) {
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"Motorcycle", 8},
                        {"Ragdoll", 9}, {"LevelTriggers", 10}, {"Stunts", 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
  }
  // An unknown name gives -1 and not 0, as 0 is the Default layer.
  EXPECT_EQ(LayerMask::NameToLayer("Nothing such"), -1);
  // Layer 31 is a valid number without a name and 40 is past the 32 bits of a mask; both give an
  // empty name.
  EXPECT_EQ(LayerMask::LayerToName(31), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask({"Motorcycle", "Ragdoll"}), (1 << 8) | (1 << 9));
  // Unknown names add no bit, so a mask with one wrong name still holds the right ones.
  EXPECT_EQ(LayerMask::GetMask({"LevelTriggers", "nope"}), 1 << 10);
  EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);
}

// One run of the drop: whether the layer pair is ignored, and whether the ball should end up below
// the slab.
struct Drop {
  bool ignore;
  bool fallsThrough;
};

TEST_F(LayerTest, IgnoredLayersPassThroughEachOtherUntilRestored) {
  const Drop drops[] = {{true, true}, {false, false}};
  for (const Drop& d : drops) {
    engine::Engine::Reset();
    // Reset replaces the engine, so the fixture's pointer has to follow before the scene is built
    // and stepped.
    engine_ = &engine::Engine::Get();
    GameObject* floor = Floor();
    floor->SetLayer(LayerMask::Ragdoll);
    GameObject* ball = Ball("ball", Vec3(0, 2, 0));
    ball->SetLayer(LayerMask::Motorcycle);
    Rigidbody* rb = Body(ball);
    Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Ragdoll, d.ignore);
    // Asked with the layers swapped, since a pair has no order.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Motorcycle),
              d.ignore);
    Steps(80);
    EXPECT_EQ(rb->position().y < -1.0f, d.fallsThrough) << "ignore " << d.ignore;
  }
}

TEST_F(LayerTest, RestoringALayerPairBringsContactsBack) {
  Floor()->SetLayer(LayerMask::Ragdoll);
  // At a height of one radius the ball touches the slab from the start, so there is one collision
  // enter, and resting on it for 20 steps adds no more.
  GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
  ball->SetLayer(LayerMask::Motorcycle);
  Rigidbody* rb = Body(ball);
  auto* log = ball->AddComponent<Recorder>();
  Steps(20);
  EXPECT_EQ(log->collisions, 1);
  // The crash: the rider no longer ignores the vehicle layer, then does again.
  Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Ragdoll, true);
  Steps(10);
  // Ten steps are 0.2 s, about 0.2 of fall under ordinary gravity, so a ball at 0.5 should be near
  // 0.3.
  EXPECT_LT(rb->position().y, 0.4f);
  Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Ragdoll, false);
  rb->transform()->SetPosition(Vec3(0, 2, 0));
  // Moving the transform does not stop the body, so the speed gained while sinking is cleared for
  // a plain drop from 2.
  rb->SetVelocity(Vec3(0.0f));
  Steps(100);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
  EXPECT_EQ(log->collisions, 2);
}

TEST_F(LayerTest, LayerChangedAtRunTimeIsSeenAtTheNextStep) {
  // The body's own layer, the floor's (a static collider), or the floor's through a
  // parent's SetLayerRecursively: each lets the ball through from the next step on.
  enum class Change { Ball, Floor, FloorsParent };
  for (Change change : {Change::Ball, Change::Floor, Change::FloorsParent}) {
    engine_ = &engine::Engine::Reset();
    // Objects start on Default, so the ignored pair has no effect until one side is moved to
    // Motorcycle.
    Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Default, true);
    GameObject* ground = GameObject::Create("ground");
    GameObject* floor = Floor();
    floor->transform()->SetParent(ground->transform());
    GameObject* ball = Ball("ball", Vec3(0, 2, 0));
    Rigidbody* rb = Body(ball);
    Steps(20);
    // After 0.4 s the ball is still above the slab, so a pass through it can only come after the
    // change below.
    EXPECT_GT(rb->position().y, 0.4f);
    if (change == Change::Ball) ball->SetLayer(LayerMask::Motorcycle);
    if (change == Change::Floor) floor->SetLayer(LayerMask::Motorcycle);
    if (change == Change::FloorsParent) ground->SetLayerRecursively(LayerMask::Motorcycle);
    Steps(60);
    EXPECT_LT(rb->position().y, -1.0f) << static_cast<int>(change);
  }
}

TEST_F(LayerTest, IgnoredPairsSkipContactsAndTriggersForThoseTwoOnly) {
  GameObject* floor = Floor();
  auto* floorCollider = floor->GetComponent<engine::BoxCollider>();
  GameObject* a = Ball("a", Vec3(-2, 2, 0));
  GameObject* b = Ball("b", Vec3(2, 2, 0));
  Rigidbody* ra = Body(a);
  Rigidbody* rb = Body(b);
  Physics::IgnoreCollision(a->GetComponent<engine::SphereCollider>(), floorCollider);
  // The colliders are given in the other order than above; the ignored pair must be found either
  // way.
  EXPECT_TRUE(
      Physics::GetIgnoreCollision(floorCollider, a->GetComponent<engine::SphereCollider>()));
  Steps(80);
  EXPECT_LT(ra->position().y, -1.0f);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);

  // A sensor and its own vehicle's collider: ignored, so no trigger report.
  GameObject* zone = Box("zone", Vec3(2, 0.5f, 0), Vec3(2.0f));
  auto* zc = zone->GetComponent<engine::BoxCollider>();
  zc->isTrigger = true;
  auto* log = zone->AddComponent<Recorder>();
  Physics::IgnoreCollision(zc, b->GetComponent<engine::SphereCollider>());
  Steps(5);
  EXPECT_EQ(log->enters, 0);
  // The ball has not left the zone, yet once the pair is restored the overlap counts as a fresh
  // enter.
  Physics::IgnoreCollision(zc, b->GetComponent<engine::SphereCollider>(), false);
  Steps(2);
  EXPECT_EQ(log->enters, 1);
}

}  // namespace
}  // namespace physicstest
