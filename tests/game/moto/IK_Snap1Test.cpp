/*
 * Puts the stunt rider through stunts, the fly pose, stops and crashes, on single spawned bikes
 * and in the stunt park scene. The tests call the rider's methods directly, run frames at 120 to
 * the second, then read the animator's bools, the limb weights and the rider's position. Whether a
 * stunt is running and which crash comes next are static flags, shared by all bikes and kept
 * across scene loads, so a test with several runs has to mind what the last one left.
 */
#include "game/moto/IK_Snap1.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "content/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameStatics.h"
#include "game/LevelSets.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/IK_Snap_new.h"
#include "tests/support/MotoScene.h"

namespace {

using game::IK_Snap1;
using game::Motorcycle_Controller;
using mototest::MotoTest;

class StuntRiderTest : public MotoTest {
 protected:
  // A bike falling from high up: in the air for a few seconds.
  mototest::Bike Falling(float x = 0.0f) {
    // The few frames let the bike take note that it is airborne before a test asks for a stunt,
    // which is refused on the ground.
    mototest::Bike b = mototest::SpawnBike({x, 200.0f, 0.0f});
    Frames(3);
    return b;
  }
};

TEST_F(StuntRiderTest, StuntsStartOnlyInTheAirAndOneAtATime) {
  mototest::Street();
  mototest::Bike ground = mototest::SpawnBike();
  Frames(30);
  ground.rider->PerformStunt();
  EXPECT_FALSE(IK_Snap1::inStunt) << "no stunt on the ground";
  // The first bike is removed, and a frame run, before the second is spawned, so only one bike is
  // left to act on the shared flags.
  engine::Destroy(ground.root);
  Frames(1);

  mototest::Bike b = Falling(50.0f);
  ASSERT_TRUE(b.mc->inAir);
  b.rider->PerformStunt();
  EXPECT_TRUE(IK_Snap1::inStunt);
  EXPECT_FALSE(b.rider->useIK);
  engine::Animator* anim = b.rider->anim.get();
  EXPECT_TRUE(anim->GetBool("stunts"));
  // Both requests come while the first stunt still runs. Each has its own animator bool, so a bool
  // that stays false shows the request was dropped.
  b.rider->PerformStunt_2();
  b.rider->FlyPose_Active();
  EXPECT_FALSE(anim->GetBool("stunts2")) << "a second stunt waits for the first";
  EXPECT_FALSE(anim->GetBool("fly"));
  b.mc->Update();
  Frames(120);  // the stunt's clip ends it
  EXPECT_FALSE(IK_Snap1::inStunt);
  EXPECT_TRUE(b.rider->useIK);
  EXPECT_FALSE(anim->GetBool("stunts"));
}

TEST_F(StuntRiderTest, LandingInMidStuntKillsTheRider) {
  mototest::Street();
  // The low drop is deliberate: the bike is still in the air after four frames, so the stunt may
  // start, but it lands within the next half second, before the stunt is over.
  mototest::Bike b = mototest::SpawnBike({0.0f, 1.2f, 0.0f});
  Frames(4);
  ASSERT_TRUE(b.mc->inAir);
  b.rider->PerformStunt();
  ASSERT_TRUE(IK_Snap1::inStunt);
  Frames(60);
  EXPECT_TRUE(Motorcycle_Controller::crash);
  EXPECT_TRUE(Motorcycle_Controller::crashed);
}

TEST_F(StuntRiderTest, AtAStopTheRightFootGoesDownAndDrivingOnLiftsItBack) {
  mototest::Street();
  mototest::Bike b = mototest::SpawnBike();
  // Two seconds at rest let the right leg's weight fade to nearly 0, while the left must stay at
  // exactly 1.
  Frames(240);
  EXPECT_LT(b.rider->rightlegIKWeight, 0.05f);
  EXPECT_FLOAT_EQ(b.rider->leftlegIKWeight, 1.0f) << "only the right foot";
  Press("Accelerate", true);
  Frames(360);
  EXPECT_GT(b.rider->rightlegIKWeight, 0.9f);
}

TEST_F(StuntRiderTest, TheFlyPoseGlidesOutAndBackAfterASecond) {
  mototest::Bike b = Falling();
  engine::Transform* rider = b.rider->transform();
  // The seat has to be read before the pose starts, because the pose moves this same transform.
  // The tolerances below are fractions of the distance between seat and fly spot, so they hold for
  // any placing of the two.
  const engine::Vec3 seat = rider->localPosition();
  const engine::Vec3 fly = b.rider->flypos->transform()->localPosition();
  const float out = glm::distance(seat, fly);
  b.rider->FlyPose_Active();
  EXPECT_TRUE(IK_Snap1::inStunt);
  EXPECT_TRUE(b.rider->flyactive);
  Frames(60);
  EXPECT_LT(glm::distance(rider->localPosition(), fly), 0.1f * out) << "out at the fly spot";
  // Counting starts at 60 because those frames have already run. The pose must turn back after
  // 0.95 to 1.3 seconds, that is between frames 115 and 155. The cap of 360 makes a pose that
  // never turns fail with 3.0 seconds instead of looping for ever.
  int frames = 60;
  while (b.rider->anim->GetBool("fly") && frames < 360) {
    Frames(1);
    ++frames;
  }
  const float turn = static_cast<float>(frames) / 120.0f;
  EXPECT_GT(turn, 0.95f) << "it turns back after about a second";
  EXPECT_LT(turn, 1.3f);
  EXPECT_TRUE(b.rider->flyactive) << "gliding back";
  Frames(150);
  EXPECT_LT(glm::distance(rider->localPosition(), seat), 0.05f * out) << "back on the seat";
  EXPECT_FALSE(b.rider->flyactive);
  EXPECT_FALSE(IK_Snap1::inStunt) << "the clip's end gave the controls back";
}

TEST_F(StuntRiderTest, TheLimbWeightsBlendOutDuringTheFlyPoseAndBackAfter) {
  mototest::Bike b = Falling();
  b.rider->FlyPose_Active();
  Frames(60);
  EXPECT_LT(b.rider->lefthandIKWeight, 0.5f);
  EXPECT_LT(b.rider->leftlegIKWeight, 0.5f);
  Frames(300);
  EXPECT_GT(b.rider->lefthandIKWeight, 0.5f);
}

TEST_F(StuntRiderTest, ACrashInMidStuntPushesTheRagdollDown) {
  // Kills a falling rider, in a stunt or not, and returns the vertical speed of the ragdoll's hips
  // a few frames later. Both runs use the same height and frame counts, so the stunt is the only
  // difference apart from the place.
  auto hipsFallSpeed = [this](bool inStunt, float x) {
    mototest::Bike b = Falling(x);
    if (inStunt) b.rider->PerformStunt();
    b.rider->bodytrig->DeadPlayer();
    Frames(1);
    engine::Transform* hips = b.rider->deadCharac->transform()->FindDeep("mixamorig:Hips");
    auto* body = hips->gameObject()->GetComponent<engine::Rigidbody>();
    Frames(3);
    const float vy = body->velocity().y;
    engine::Destroy(b.root);
    Frames(1);
    // Destroying the bike does not clear the static flags, so they are reset before the second run
    // spawns its own.
    game::ResetGameStatics();
    return vy;
  };
  const float plain = hipsFallSpeed(false, 0.0f);
  const float pushed = hipsFallSpeed(true, 100.0f);
  // Falling speeds are negative, so the pushed one must be the lower: with plain at -0.200, pushed
  // has to be under -0.205.
  EXPECT_LT(pushed, plain - 0.005f) << "the stunt's crash throws the hips down";
}

TEST_F(StuntRiderTest, TheWaterRidersFlyPoseEndAlsoEndsTheStuntRidersStunt) {
  // The flag is raised by hand, with no stunt rider present, so only the water rider's call can
  // have cleared it.
  IK_Snap1::inStunt = true;
  engine::GameObject* g = engine_->CreateObject("WaterRider");
  g->AddComponent<engine::Animator>();
  g->AddComponent<game::IK_Snap_new>()->EndAnimationFlyPose();
  EXPECT_FALSE(IK_Snap1::inStunt);
}

// In the stunt park itself: the crash ends the run with the failure panel, and
// every other crash sends the creature first.
class StuntParkCrashTest : public MotoTest {
 protected:
  void SetUp() override {
    MotoTest::SetUp();
    content::RegisterScenes(*engine_);
  }
  // Loads the scene afresh on every call, so a controller from an earlier call must not be used
  // after the next one.
  Motorcycle_Controller* Park() {
    engine_->LoadScene(game::kStuntParkScene);
    Frames(60);
    return engine::FindObjectOfType<Motorcycle_Controller>();
  }
  static bool FailureShown() {
    const game::UIController* ui = game::UIController::instance;
    return ui && ui->LevelFailedPanel && ui->LevelFailedPanel->ActiveInHierarchy();
  }
};

// The second crash differs from the first only because alternateCall survives the reload. It is
// true after the first crash and false again after the second.
TEST_F(StuntParkCrashTest, CrashesAlternateBetweenFailureAndTheCreature) {
  Motorcycle_Controller* mc = Park();
  ASSERT_NE(mc, nullptr);
  mc->CharacterIK->bodytrig->DeadPlayer();
  // The two waits bracket the 1.5 seconds: nothing is shown after 120 frames (1 s), and the panel
  // is up after 210 (1.75 s).
  Frames(120);
  EXPECT_FALSE(FailureShown());
  Frames(90);
  EXPECT_TRUE(FailureShown()) << "the first crash fails the run after 1.5 s";
  const game::UIController* ui = game::UIController::instance;
  EXPECT_TRUE(ui->restartGameOver_Panel && ui->restartGameOver_Panel->ActiveInHierarchy())
      << "no checkpoint passed: the restart offer";
  EXPECT_EQ(engine_->Find("StuntParkVulture"), nullptr);
  EXPECT_TRUE(IK_Snap1::alternateCall);

  mc = Park();
  ASSERT_NE(mc, nullptr);
  EXPECT_FALSE(FailureShown());
  mc->CharacterIK->bodytrig->DeadPlayer();
  // At 180 frames (1.5 s) the first crash's panel would be due. Here the creature is out instead,
  // and the panel gets another five seconds to appear.
  Frames(180);
  EXPECT_NE(engine_->Find("StuntParkVulture"), nullptr) << "the second sends the creature";
  EXPECT_FALSE(FailureShown());
  Frames(600);
  EXPECT_TRUE(FailureShown()) << "and the run still ends";
  EXPECT_FALSE(IK_Snap1::alternateCall);
}

}  // namespace
