/*
 * Checks the zones that act on a vehicle: a Constant zone lifts and levels it until it leaves, and
 * a oneTime zone pushes it along its own forward. The lift test lets physics report the contact.
 * The others keep the zone 50 units up, away from the body, and call OnTriggerStay or
 * OnTriggerExit by hand, so the effect of a single call can be read from the body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/constantForce.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::Vec3;
using game::constantForce;
using game::ForceType;

class constantForceTest : public testsupport::EngineTest {
 protected:
  constantForce* Zone(ForceType kind, float force, const Vec3& at, const Vec3& size) {
    engine::GameObject* g = engine_->CreateObject("Zone");
    g->SetLayer(engine::LayerMask::LevelTriggers);
    g->transform()->SetPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    auto* zone = g->AddComponent<constantForce>();
    zone->forceApply = kind;
    zone->forceSpeed = force;
    return zone;
  }
};

TEST_F(constantForceTest, ALiftRaisesByItsForceEverySecondAndHoldsLevel) {
  // The box reaches from -10 to 10 in height. Starting at -5 and gaining 20 units/s each second,
  // the vehicle climbs about 10 units in the measured second and is still inside at the end.
  Zone(ForceType::Constant, 20.0f, {0, 0, 0}, {20, 20, 20});
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, -5.0f, 0.0f});
  v.body->useGravity = false;
  v.root->transform()->SetEulerAngles({30.0f, 0.0f, 10.0f});
  game::PlayerMove::isControllable = false;  // no hands on the controls
  Frames(2);
  const float before = v.body->velocity().y;
  Frames(120);  // one second: 50 physics steps, give or take the one at the frame's edge
  // Each of the 50 steps adds 20 / 50 = 0.4, so one step more or less stays within the tolerance.
  EXPECT_NEAR(v.body->velocity().y - before, 20.0f, 0.9f);
  // A rotation with w = 1 is the identity, so both the pitch of 30 and the roll of 10 are gone.
  EXPECT_NEAR(v.root->transform()->rotation().w, 1.0f, 1e-4f);
}

TEST_F(constantForceTest, LeavingALiftDampsTheSpeedAndTheLiftTurnsSolidASecondLater) {
  constantForce* zone = Zone(ForceType::Constant, 20.0f, {0, 50, 0}, {4, 4, 4});
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.0f, -30.0f});
  v.body->useGravity = false;
  Frames(1);
  // No stay step has named the vehicle: the exit finds it on the leaving collider.
  ASSERT_EQ(zone->player.get(), nullptr);
  v.body->SetVelocity({2.0f, 9.0f, 16.0f});
  zone->OnTriggerExit(*v.hull);
  // The exit takes 9 down to 3 and 16 down to 8 and leaves the sideways 2 as it was.
  EXPECT_EQ(v.body->velocity(), Vec3(2.0f, 3.0f, 8.0f));
  EXPECT_TRUE(zone->stopForce);
  auto* box = zone->GetComponent<engine::BoxCollider>();
  // 110 frames are about 0.92 s and the 12 after them make 1.02 s, so the two checks close in on
  // the one-second delay from both sides.
  Frames(110);
  EXPECT_TRUE(box->isTrigger);
  Frames(12);
  EXPECT_FALSE(box->isTrigger);
  // Spent: a stay no longer lifts.
  v.body->SetVelocity(Vec3(0.0f));
  zone->OnTriggerStay(*v.hull);
  EXPECT_EQ(v.body->state().velocityChange, Vec3(0.0f));
}

TEST_F(constantForceTest, AJetPushesOnlyAVehicleOnTheWaterAndOffSlides) {
  struct Case {
    const char* what;
    bool inAir, onSlide;
    float vz;
    float change;  // along the vehicle's forward
  };
  // A forward push is spread over physics steps: at 50 steps a second one call adds 15 / 50 = 0.3.
  // The push against rolling back is a flat 2 and does not scale with the step.
  const float dt = engine::Time::fixedDeltaTime();
  const Case cases[] = {
      {"forward on the water", false, false, 10.0f, 15.0f * dt},
      {"rolling back at -6", false, false, -6.0f, 2.0f},
      {"in the air", true, false, 10.0f, 0.0f},
      {"on a slide", false, true, 10.0f, 0.0f},
  };
  for (const Case& c : cases) {
    StartOver();
    constantForce* jet = Zone(ForceType::oneTime, 15.0f, {0, 50, 0}, {4, 4, 4});
    ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.0f, -30.0f});
    Frames(1);
    v.root->transform()->SetLocalEulerAngles({-10.0f, 25.0f, 4.0f});
    v.body->SetVelocity({0.0f, 0.0f, c.vz});
    // Cleared so that the value read below comes from this one call.
    v.body->state().velocityChange = Vec3(0.0f);
    v.move->inAir = c.inAir;
    v.move->splineActive = c.onSlide;
    // Read before the call, because the push also drops the 25 degree turn and would change the
    // direction it is measured against.
    const Vec3 forward = v.root->transform()->forward();
    jet->OnTriggerStay(*v.hull);
    const Vec3 dv = v.body->state().velocityChange;
    EXPECT_NEAR(glm::dot(dv, forward), c.change, 1e-4f) << c.what;
    EXPECT_EQ(jet->player.get(), v.move) << c.what;
    if (c.change > 0.0f && c.vz > 0.0f) {
      // A forward push keeps pitch and roll and drops any turn.
      const engine::Quat kept = engine::EulerDegrees({-10.0f, 0.0f, 4.0f});
      // A quaternion and its negative are the same rotation, hence the absolute value.
      EXPECT_GT(std::abs(glm::dot(v.root->transform()->localRotation(), kept)), 0.99999f) << c.what;
    }
  }
}

TEST_F(constantForceTest, ZonesIgnoreWhatIsNotThePlayer) {
  constantForce* lift = Zone(ForceType::Constant, 20.0f, {0, 50, 0}, {4, 4, 4});
  engine::GameObject* ball = engine_->CreateObject("Ball");
  auto* body = ball->AddComponent<engine::Rigidbody>();
  auto* box = ball->AddComponent<engine::BoxCollider>();
  Frames(1);
  body->SetVelocity({0.0f, 9.0f, 0.0f});
  lift->OnTriggerStay(*box);
  lift->OnTriggerExit(*box);
  EXPECT_FALSE(lift->stopForce);
  // An exit that treated the ball as a vehicle would have cut the 9 to 3.
  EXPECT_EQ(body->velocity(), Vec3(0.0f, 9.0f, 0.0f));
}

}  // namespace
