/*
 * Tests the motorcycle controller, from its two small decisions, the gear and the flip count, up
 * to whole bikes that ride, hop, crash and come back. The gear and flip tests feed the controller
 * plain numbers; the others run a scene frame by frame, press named buttons or call the
 * controller, and read back wheel constraints, velocity and flags. The crash, control and score
 * values are static and shared between controllers, so the order of steps counts: a controller's
 * first run clears the crash state but leaves the score.
 */
#include "game/moto/Motorcycle_Controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/IK_Snap1.h"
#include "game/race/Checkpoint.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/MotoScene.h"

namespace {

using game::Motorcycle_Controller;
using mototest::MotoTest;
namespace RC = engine::RigidbodyConstraints;

TEST(MotorcycleGear, TheWheelLockAndTheGearAreDecidedOncePerStep) {
  struct Case {
    const char* what;
    bool accelerate, brake, reverse, inReverse;
    float speed;
    bool lock, forward, backward, inReverseAfter;
  };
  // Speeds 3 and 0.5 lie on either side of the change-over at 1. Changing direction takes two
  // calls: reverse at 0.5 locks the wheels and returns inReverse true without driving, and a next
  // call that passes this true back in drives backwards.
  const Case cases[] = {
      {"throttle drives forward", true, false, false, false, 3.0f, false, true, false, false},
      {"brake and throttle freeze the wheels, no drive", true, true, false, false, 3.0f, true,
       false, false, false},
      {"reverse at speed 3 is a hard brake", false, false, true, false, 3.0f, true, false, false,
       false},
      {"reverse below 1 engages reverse", false, false, true, false, 0.5f, true, false, false,
       true},
      {"reverse in reverse drives backwards", false, false, true, true, 0.5f, false, false, true,
       true},
      {"throttle in reverse at speed is a hard brake", true, false, false, true, 3.0f, true, false,
       false, true},
      {"throttle in reverse below 1 leaves reverse", true, false, false, true, 0.5f, true, false,
       false, false},
      {"brake with reverse held only brakes", false, true, true, false, 0.5f, true, false, false,
       false},
      {"nothing held rolls free", false, false, false, false, 3.0f, false, false, false, false},
  };
  for (const Case& c : cases) {
    const auto g =
        Motorcycle_Controller::ShiftGear(c.accelerate, c.brake, c.reverse, c.inReverse, c.speed);
    EXPECT_EQ(g.lockWheels, c.lock) << c.what;
    EXPECT_EQ(g.driveForward, c.forward) << c.what;
    EXPECT_EQ(g.driveBackward, c.backward) << c.what;
    EXPECT_EQ(g.inReverse, c.inReverseAfter) << c.what;
  }
}

TEST(MotorcycleFlips, FlipsCountAtTheirAnglesWithTheirPoints) {
  struct Case {
    const char* what;
    std::vector<float> roll;
    int points;
  };
  // An angle strictly between 210 and 220 arms the count; then one such as 330 pays 100 or one
  // such as 20 pays 150, and paying disarms it. In the last row 212 arms, 325 pays 100, 218 arms
  // again and 25 pays 150, which makes 250.
  const std::vector<Case> cases = {
      {"215 to 330 is a back flip", {215.0f, 330.0f}, 100},
      {"215 to 20 is a front flip", {215.0f, 20.0f}, 150},
      {"330 without the arming band is nothing", {100.0f, 330.0f}, 0},
      {"20 without the arming band is nothing", {300.0f, 20.0f}, 0},
      {"one flip counts once", {215.0f, 330.0f, 340.0f, 10.0f}, 100},
      {"the band's edges do not arm", {210.0f, 220.0f, 330.0f}, 0},
      {"two flips count twice", {212.0f, 325.0f, 218.0f, 25.0f}, 250},
  };
  for (const Case& c : cases) {
    // A new controller for each row, because the armed state is kept in the controller between
    // calls.
    Motorcycle_Controller mc;
    int total = 0;
    for (float z : c.roll) total += mc.CountFlip(z);
    EXPECT_EQ(total, c.points) << c.what;
    EXPECT_FALSE(mc.flip && c.points > 0 && c.roll.back() > 320.0f) << c.what;
  }
}

class MotorcycleTest : public MotoTest {
 protected:
  mototest::Bike Ride() {
    mototest::Street();
    mototest::Bike b = mototest::SpawnBike();
    Frames(30);
    return b;
  }
};

TEST_F(MotorcycleTest, StaticsAreResetWhenAControllerFirstRunsExceptTheScore) {
  // These are set before the bike exists, as if left over from an earlier run, so the checks below
  // show what the controller's first frame does to them.
  Motorcycle_Controller::crash = true;
  Motorcycle_Controller::crashed = true;
  Motorcycle_Controller::isControllable = false;
  Motorcycle_Controller::score = 250;
  mototest::Street();
  mototest::SpawnBike();
  Frames(1);
  EXPECT_FALSE(Motorcycle_Controller::crash);
  EXPECT_FALSE(Motorcycle_Controller::crashed);
  EXPECT_TRUE(Motorcycle_Controller::isControllable);
  EXPECT_EQ(Motorcycle_Controller::score, 250) << "only a reset clears the score";
}

TEST_F(MotorcycleTest, ThrottleDrivesTheBikeAlongAndBrakeLocksTheWheels) {
  mototest::Bike b = Ride();
  const float x0 = b.mc->body->transform()->position().x;
  Press("Accelerate", true);
  Frames(240);
  EXPECT_GT(b.mc->body->transform()->position().x - x0, 3.0f);
  EXPECT_GT(b.mc->body->velocity().x, 2.0f);
  EXPECT_EQ(b.mc->rearWheel->constraints & RC::FreezeRotationZ, 0);
  // The throttle is still held, so this also shows that the brake wins over it. The result is
  // compared with the full mask, because a mere non-zero value could come from one frozen axis.
  Press("Brake", true);
  Frames(2);
  EXPECT_EQ(b.mc->rearWheel->constraints & RC::FreezeRotation, RC::FreezeRotation);
  EXPECT_EQ(b.mc->frontWheel->constraints & RC::FreezeRotation, RC::FreezeRotation);
  Press("Brake", false);
  Press("Accelerate", false);
  Frames(2);
  EXPECT_EQ(b.mc->rearWheel->constraints & RC::FreezeRotationZ, 0) << "let go, they roll again";
}

TEST_F(MotorcycleTest, ReverseBrakesFirstThenDrivesBackwards) {
  mototest::Bike b = Ride();
  Press("Accelerate", true);
  Frames(120);
  Press("Accelerate", false);
  // The rest depends on this: below speed 1, reverse would engage straight away instead of braking
  // first.
  ASSERT_GT(b.mc->body->speed(), 1.0f);
  Press("Reverse", true);
  Frames(2);
  EXPECT_FALSE(b.mc->inReverse) << "at speed, reverse is a hard brake";
  EXPECT_EQ(b.mc->rearWheel->constraints & RC::FreezeRotationZ, RC::FreezeRotationZ);
  // 480 frames are 4 s, enough to brake to below 1, change gear and gain speed backwards.
  Frames(480);
  EXPECT_TRUE(b.mc->inReverse);
  EXPECT_LT(b.mc->body->velocity().x, -0.2f) << "and then it backs up";
}

TEST_F(MotorcycleTest, ARollThroughTheBandsPaysTheFlipOnce) {
  // There is no street and the bike starts 50 units up, so no ground can turn it away from the
  // angles set below.
  mototest::Bike b = mototest::SpawnBike({0.0f, 50.0f, 0.0f});
  Frames(1);
  engine::Transform* body = b.mc->body->transform();
  // One frame per angle, because the controller has to run to see it. 215 arms the count, 330 pays
  // 100, and 340 finds it disarmed.
  for (float z : {100.0f, 215.0f, 280.0f, 330.0f, 340.0f}) {
    body->SetRotation(engine::EulerDegrees(0.0f, 0.0f, z));
    Frames(1);
  }
  EXPECT_EQ(Motorcycle_Controller::score, 100);
}

TEST_F(MotorcycleTest, TheButtonsReplaceTheTiltUntilTheFinishThenNothingCounts) {
  mototest::Bike b = Ride();
  b.mc->usingAccelerometer = true;
  engine::Input::SetDeviceOrientation(engine::DeviceOrientation::LandscapeLeft);
  engine::Input::SetAcceleration({0.08f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(b.mc->left) << "no button held: the buttons' state wins over the tilt";
  Press("Left", true);
  Frames(1);
  EXPECT_TRUE(b.mc->left);
  Press("Left", false);
  Press("Accelerate", true);
  Frames(1);
  ASSERT_TRUE(b.mc->accelerate);
  // The Accelerate button is not released after this, so the throttle going false below is due to
  // the finish.
  b.mc->Finish();
  Frames(1);
  EXPECT_FALSE(b.mc->accelerate) << "the finish lets go of the throttle";
  EXPECT_FALSE(b.mc->left) << "and the tilt no longer steers";
  EXPECT_TRUE(b.mc->brake) << "the bike brakes to a stop";
}

TEST_F(MotorcycleTest, AHopNeedsLowSpeedAndPushesUpAndSideways) {
  // A bare controller on a free body shows the impulse exactly.
  struct Case {
    float speed;
    bool hops;
  };
  for (const Case c : {Case{6.0f, false}, Case{4.0f, true}}) {
    engine::GameObject* g = engine_->CreateObject("Bare");
    auto* body = g->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // With mass 1 the impulse equals the change in velocity: Hop(-1) at speed 4 gives x = 4 - 30 =
    // -26 and y = 50. At speed 6 nothing changes.
    body->mass = 1.0f;
    auto* mc = g->AddComponent<Motorcycle_Controller>();
    mc->body = body;
    mc->isControllable = false;
    Frames(1);
    body->SetVelocity({c.speed, 0.0f, 0.0f});
    Frames(1);
    // The bare body has no wheels on the ground, so the air flags are cleared by hand; speed then
    // decides whether the hop happens.
    mc->inAir = mc->inAirFrontWheel = false;
    mc->Hop(-1.0f);
    Frames(2);
    const engine::Vec3 v = body->velocity();
    if (c.hops) {
      EXPECT_NEAR(v.x, c.speed - 30.0f, 1e-3f);
      EXPECT_NEAR(v.y, 50.0f, 1e-3f);
      EXPECT_TRUE(mc->justHopped);
    } else {
      EXPECT_NEAR(v.x, c.speed, 1e-3f);
      EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    }
    // Removed before the next pass, with a frame for the removal to take effect, so that the two
    // bare controllers do not run together.
    engine::Destroy(g);
    Frames(1);
  }
}

TEST_F(MotorcycleTest, TheHopIsFreshForOneAndAHalfSeconds) {
  mototest::Bike b = Ride();
  b.mc->Hop(0.0f);
  EXPECT_TRUE(b.mc->justHopped);
  // 170 frames are 1.42 s and 190 are 1.58 s, on either side of the 1.5 s reached at frame 180.
  Frames(170);
  EXPECT_TRUE(b.mc->justHopped);
  Frames(20);
  EXPECT_FALSE(b.mc->justHopped);
}

TEST_F(MotorcycleTest, TheThrowOffHappensOnceWithTheRagdollFirst) {
  mototest::Bike b = Ride();
  ASSERT_NE(b.rider, nullptr);
  b.rider->bodytrig->DeadPlayer();
  EXPECT_TRUE(Motorcycle_Controller::crash) << "the sensor raises the motorcycle's own flag";
  EXPECT_FALSE(game::PlayerMove::crash);
  Frames(2);
  EXPECT_TRUE(Motorcycle_Controller::crashed);
  EXPECT_FALSE(Motorcycle_Controller::isControllable);
  ASSERT_TRUE(b.rider->deadCharac) << "the ragdoll took the rider's place";
  // Kept as a plain pointer for comparison: a second DeadPlayer must leave the same doll in place,
  // not spawn another.
  const engine::GameObject* doll = b.rider->deadCharac.get();
  EXPECT_FALSE(b.mc->hips) << "the hip joint is gone";
  EXPECT_FALSE(b.mc->leftHand);
  EXPECT_FALSE(b.mc->rearWheel->GetComponent<engine::ConfigurableJoint>());
  EXPECT_FALSE(b.mc->frontWheel->GetComponent<engine::ConfigurableJoint>());
  b.rider->bodytrig->DeadPlayer();
  Frames(60);
  EXPECT_EQ(b.rider->deadCharac.get(), doll) << "one ragdoll, one throw-off";
  EXPECT_FALSE(b.rider->IsEnabled());
}

TEST_F(MotorcycleTest, TheResetsWaitForACheckpointAndStopAtTheFinish) {
  int builds = 0;
  // The builder counts its runs, so a restart of the level shows as one more build; the first load
  // makes it 1.
  engine_->RegisterScene(0, "Park", [&builds] {
    ++builds;
    mototest::Street();
    mototest::SpawnBike();
  });
  engine_->LoadScene(0);
  Frames(10);
  auto* mc = engine::FindObjectOfType<Motorcycle_Controller>();
  ASSERT_NE(mc, nullptr);
  game::Checkpoint::lastPoint = nullptr;
  mc->ResetToCheckpoint();
  Frames(1);
  EXPECT_EQ(engine::FindObjectOfType<Motorcycle_Controller>(), mc) << "no checkpoint, no reset";
  mc->Finish();
  Motorcycle_Controller::score = 100;
  mc->ResetLevel();
  Frames(1);
  EXPECT_EQ(builds, 1) << "no restart after the finish";
  EXPECT_EQ(Motorcycle_Controller::score, 100);
  mc = engine::FindObjectOfType<Motorcycle_Controller>();
  // Undoing the finish by hand shows that isFinshed is what held the restart back: the same call
  // now rebuilds the scene and clears the score.
  mc->isFinshed = false;
  mc->ResetLevel();
  Frames(1);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Motorcycle_Controller::score, 0);
}

TEST_F(MotorcycleTest, ACheckpointResetSpawnsAFreshBikeThereInPlaceOfTheCrashedOne) {
  mototest::Bike b = Ride();
  engine::GameObject* mark = engine_->CreateObject("Mark");
  mark->transform()->SetPosition({20.0f, 0.02f, 0.0f});
  game::Checkpoint::lastPoint = mark;
  // The reset works from two statics: the point to spawn at and the template to make the bike
  // from.
  game::Checkpoint::moto = b.templ;
  b.rider->bodytrig->DeadPlayer();
  Frames(2);
  // A Ref tests false once its object is destroyed, which a plain pointer could not show.
  engine::Ref<Motorcycle_Controller> crashed = b.mc;
  b.mc->ResetToCheckpoint();
  Frames(3);
  EXPECT_FALSE(crashed) << "the crashed bike is gone";
  auto* fresh = engine::FindObjectOfType<Motorcycle_Controller>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NEAR(fresh->transform()->position().x, 20.0f, 1e-3f);
  EXPECT_FALSE(Motorcycle_Controller::crash);
  EXPECT_TRUE(Motorcycle_Controller::isControllable);
  // These statics outlive the scene, so they must not keep pointing at its objects.
  game::Checkpoint::lastPoint = nullptr;
  game::Checkpoint::moto = nullptr;
}

}  // namespace
