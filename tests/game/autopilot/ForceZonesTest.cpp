/*
 * Checks that the autopilot's direct search for force zones gives the same answer as a physics
 * overlap query. The fixture lays out trigger boxes, asks both ways for balls all over the scene
 * and compares the two lists. The scene mixes zones that must be found with colliders that must
 * not be, and is changed halfway to show that the search keeps up. A second test watches the list
 * of zones itself, which must gain a zone when it is made and lose it when it is destroyed.
 */
#include "game/autopilot/ForceZones.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/rider/constantForce.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::constantForce;

class ForceZonesTest : public testsupport::EngineTest {
 protected:
  // With `zone` false the box sits on the same layer but has no constantForce, so it must stay out
  // of the answer. The object is returned so that a test can still turn, move, disable or destroy
  // it.
  GameObject* Trigger(const std::string& name, const Vec3& at, const Vec3& size, bool zone) {
    GameObject* g = engine_->CreateObject(name);
    g->SetLayer(engine::LayerMask::LevelTriggers);
    g->transform()->SetPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    if (zone) g->AddComponent<constantForce>();
    return g;
  }

  // What the autopilot asked before: every collider of the trigger layer the ball
  // overlaps, those with a force zone kept.
  static std::vector<engine::Collider*> ByOverlap(const Vec3& centre, float radius) {
    std::vector<engine::Collider*> zones;
    const int mask = engine::LayerMask::Bit(engine::LayerMask::LevelTriggers);
    // Collide makes the query report triggers as well as solid colliders. A zone whose collider is
    // solid therefore counts too, as nothing here looks at isTrigger.
    for (engine::Collider* c : engine::Physics::OverlapSphere(
             centre, radius, mask, engine::QueryTriggerInteraction::Collide))
      if (c->GetComponent<constantForce>()) zones.push_back(c);
    return zones;
  }

  // Balls on a grid over the whole scene, a little finer than the ball.
  void ExpectTheOverlapsAnswer(int& inside, int& outside) {
    // The steps give 65 by 30 by 23 positions, about 45,000 balls. The counts are added to, not
    // reset, so the caller must zero them before each call.
    for (float x = -12.0f; x <= 12.0f; x += 0.37f)
      for (float y = -3.0f; y <= 9.0f; y += 0.41f)
        for (float z = -6.0f; z <= 6.0f; z += 0.53f) {
          const Vec3 p(x, y, z);
          const std::vector<engine::Collider*> want = ByOverlap(p, 0.5f);
          // The vectors are compared element by element, so the order of the colliders must match
          // as well as the set. ASSERT leaves only this helper on a mismatch, and the test that
          // called it goes on.
          ASSERT_EQ(game::ForceZonesTouching(p, 0.5f), want) << x << " " << y << " " << z;
          (want.empty() ? outside : inside)++;
        }
  }
};

TEST_F(ForceZonesTest, FindsTheZonesTheOverlapOfTheTriggerLayerFinds) {
  Trigger("Lift", {0, 0, 0}, {2, 4, 2}, true);
  Trigger("Checkpoint", {0.5f, 0, 0}, {1, 6, 6}, false);  // the same layer, no zone
  GameObject* turned = Trigger("Jet", {6, 2, 1}, {1, 1, 5}, true);
  turned->transform()->SetLocalEulerAngles({0.0f, 35.0f, 20.0f});
  GameObject* ball = Trigger("Ball", {-6, 3, 0}, {0.1f, 0.1f, 0.1f}, true);
  // This object now has two trigger colliders, a tiny box and a large sphere, so one zone can
  // appear twice in the answer, once for each collider touched.
  auto* sphere = ball->AddComponent<engine::SphereCollider>();
  sphere->radius = 1.5f;
  sphere->isTrigger = true;
  Trigger("Off", {-9, 0, 0}, {3, 3, 3}, true)->SetActive(false);
  GameObject* solid = Trigger("Spent", {9, 0, -3}, {2, 2, 2}, true);
  solid->GetComponent<engine::BoxCollider>()->isTrigger = false;
  // It lies on top of Lift, so a ball there touches both, yet only Lift's collider may be listed.
  GameObject* elsewhere = Trigger("Elsewhere", {0, 0, 0}, {2, 2, 2}, true);
  elsewhere->SetLayer(engine::LayerMask::Default);  // a zone the trigger layer does not hold
  // Both the original and its clone stay in the scene, so a zone that came from Instantiate is
  // tested beside those made with AddComponent.
  engine_->Instantiate(Trigger("Copy", {3, 6, 3}, {2, 1, 2}, true));
  // A body of two colliders in the middle of it all, as the vehicle is.
  GameObject* vehicle = engine_->CreateObject("Vehicle");
  vehicle->transform()->SetPosition({2, 1, 0});
  vehicle->AddComponent<engine::BoxCollider>()->size = {1, 0.5f, 2};
  vehicle->AddComponent<engine::SphereCollider>()->radius = 0.4f;
  vehicle->AddComponent<engine::Rigidbody>()->useGravity = false;
  Frames(2);

  int inside = 0, outside = 0;
  ExpectTheOverlapsAnswer(inside, outside);
  // Two empty lists also compare equal, so these floors prove that plenty of balls really touched
  // a zone and plenty did not.
  EXPECT_GT(inside, 500);
  EXPECT_GT(outside, 5000);

  // Zones moved and taken away are seen at the next step.
  turned->transform()->SetPosition({-2, 6, -4});
  engine_->Destroy(ball);
  Frames(2);
  inside = outside = 0;
  ExpectTheOverlapsAnswer(inside, outside);
  EXPECT_GT(inside, 300);
}

TEST_F(ForceZonesTest, EveryZoneIsOnTheRollFromItsMakingToItsEnd) {
  const auto onRoll = [](const constantForce* z) {
    const auto& all = constantForce::All();
    return std::count(all.begin(), all.end(), z);
  };
  GameObject* lift = Trigger("Lift", {0, 0, 0}, {2, 2, 2}, true);
  auto* made = lift->GetComponent<constantForce>();
  auto* copy = engine_->Instantiate(lift)->GetComponent<constantForce>();
  lift->SetActive(false);
  EXPECT_EQ(onRoll(made), 1);  // inactive zones stay on it
  EXPECT_EQ(onRoll(copy), 1);
  engine_->Destroy(copy->gameObject());
  Frames(1);
  EXPECT_EQ(onRoll(made), 1);
  // Nothing but the first zone may remain, so this also fails if a zone from an earlier test was
  // left on the list.
  EXPECT_EQ(std::count_if(constantForce::All().begin(), constantForce::All().end(),
                          [made](const constantForce* z) { return z != made; }),
            0);
}

}  // namespace
