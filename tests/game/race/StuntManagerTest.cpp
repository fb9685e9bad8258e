/*
 * Checks how flips are counted. A small trigger sphere rides on the vehicle and touches the four
 * boxes of a frame around it; the first starting box sets the direction, and once all four are
 * touched the flip adds 200 to the HUD tally and to the player's score. Some tests call the boxes'
 * trigger handlers directly to control the order, others turn the vehicle and let physics make the
 * contacts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/vehicle/VehicleTemplate.h"
#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/race/GameManager.h"
#include "game/race/StuntBox.h"
#include "game/race/StuntManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::GameObject;
using game::PlayerMove;
using game::StuntManager;

class StuntManagerTest : public testsupport::EngineTest {
 protected:
  // The race's flip bookkeeping: controller, HUD and a vehicle with the detector.
  void BuildRace() {
    GameObject* holder = engine_->CreateObject("GameManager");
    gm_ = holder->AddComponent<game::GameManager>();
    gm_->generateTrackAtStart = false;
    ui_ = engine_->CreateObject("HUD")->AddComponent<game::UIController>();
    frame_ = content::BuildStuntFrame({0.0f, 10.0f, 0.0f});
    gm_->stuntDetect = frame_;
    v_ = ridertest::MakeVehicle({0.0f, 10.0f, 0.0f});
    // Kinematic, so gravity does not move the vehicle and its pose is what a test sets.
    v_.body->isKinematic = true;
    GameObject* detector = engine_->CreateObject("StuntDetector", v_.root->transform());
    detector->SetLayer(engine::LayerMask::Stunts);
    // Offset from the root, so turning the vehicle carries the detector round a circle of this
    // radius.
    detector->transform()->SetLocalPosition({0.0f, content::kFlipDetectorRadius, 0.0f});
    detectorCollider_ = detector->AddComponent<engine::SphereCollider>();
    detectorCollider_->radius = 0.25f;
    detectorCollider_->isTrigger = true;
    sm_ = detector->AddComponent<StuntManager>();
    // Lets the components start, so that the countdown is running before it is stopped below.
    Frames(2);
    // No countdown: the vehicle makes its ground test from the first physics step.
    gm_->StopCoroutine("StartRace");
    PlayerMove::isControllable = true;
    Frames(3);
  }

  // Calls the box's handler without physics, so the order is exact. Valid after BuildRace(), when
  // the detector has its boxes; `box` is 0 to 3.
  void Touch(int box) {
    GameObject* b = sm_->allPoints[static_cast<std::size_t>(box)].get();
    b->GetComponent<game::StuntBox>()->OnTriggerEnter(*detectorCollider_);
  }

  game::GameManager* gm_ = nullptr;
  game::UIController* ui_ = nullptr;
  GameObject* frame_ = nullptr;
  ridertest::Vehicle v_;
  engine::SphereCollider* detectorCollider_ = nullptr;
  StuntManager* sm_ = nullptr;
};

TEST_F(StuntManagerTest, TheDetectorTakesTheFourBoxesOfTheStuntsObject) {
  BuildRace();
  ASSERT_EQ(sm_->allPoints.size(), 4u);
  for (const auto& p : sm_->allPoints) EXPECT_EQ(p->GetComponent<game::StuntBox>()->sm.get(), sm_);
  EXPECT_EQ(sm_->allPoints[0]->GetComponent<game::StuntBox>()->pointType,
            game::StuntBox::Type::BackFlip);
  EXPECT_EQ(sm_->allPoints[2]->GetComponent<game::StuntBox>()->pointType,
            game::StuntBox::Type::FrontFlip);
}

// Box 0 starts a back flip and box 2 a front flip; 1 and 3 start nothing. In {1, 2, 3, 0} the
// first touch is ignored and box 2 opens a front flip that then has three boxes, so nothing is
// scored. Once a flip is open, the order of the rest does not matter.
TEST_F(StuntManagerTest, FlipsCompleteOnceAllFourBoxesAreTouched) {
  struct Case {
    const char* what;
    std::vector<int> touches;
    int front, back;  // HUD tallies afterwards
  };
  const Case cases[] = {
      {"a plain box starts nothing", {1, 2, 3, 0}, 0, 0},
      {"back flip", {0, 1, 2, 3}, 0, 200},
      {"front flip", {2, 3, 0, 1}, 200, 0},
      {"a repeated box changes nothing", {0, 1, 1, 2, 3}, 0, 200},
      {"the front box counts inside a back flip", {0, 2, 1, 3}, 0, 200},
      {"two back flips", {0, 1, 2, 3, 0, 3, 2, 1}, 0, 400},
      {"three boxes are not a flip", {2, 1, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    StartOver();
    BuildRace();
    for (int box : c.touches) Touch(box);
    EXPECT_EQ(ui_->frontflipScore, c.front) << c.what;
    EXPECT_EQ(ui_->backflipScore, c.back) << c.what;
    EXPECT_EQ(PlayerMove::score, c.front + c.back) << c.what;
  }
}

// An open flip does not expire. Box 2 would start a front flip on its own, but here it counts
// towards the back flip already open.
TEST_F(StuntManagerTest, HalfAFlipFinishesOnTheNextJump) {
  BuildRace();
  Touch(0);
  Touch(3);
  EXPECT_TRUE(sm_->isStarted);
  EXPECT_TRUE(sm_->isBF);
  Frames(120);  // landed, rode on
  Touch(2);
  Touch(1);
  EXPECT_FALSE(sm_->isStarted);
  EXPECT_EQ(ui_->backflipScore, 200);
}

// The real arrangement: turning the vehicle once about its side axis through the
// frame that rides with it sweeps the detector through every box.
// A turn made on the water (a hull rolling over on it) is no flip.
TEST_F(StuntManagerTest, OneFullTurnAboutTheSideAxisIsOneFlip) {
  struct Case {
    float degreesPerFrame;
    float height;  // of the vehicle above the water
    int front, back;
  };
  const Case cases[] = {{4.0f, 10.0f, 200, 0},
                        {-4.0f, 10.0f, 0, 200},
                        {9.0f, 10.0f, 200, 0},
                        {4.0f, 0.15f, 0, 0},
                        {-4.0f, 0.15f, 0, 0}};
  for (Case c : cases) {
    StartOver();
    ridertest::Water();
    BuildRace();
    // 90 frames at 4 degrees, 40 at 9. The ten extra frames hold the full turn, since the angle is
    // clamped, and leave time for the last contact.
    const int frames = static_cast<int>(360.0f / std::abs(c.degreesPerFrame));
    for (int i = 0; i < frames + 10; ++i) {
      const float angle = c.degreesPerFrame * static_cast<float>(std::min(i, frames));
      v_.root->transform()->SetPosition({0.0f, c.height, 0.2f * float(i)});
      v_.root->transform()->SetEulerAngles({angle, 0.0f, 0.0f});
      Frames(1);
    }
    EXPECT_EQ(ui_->frontflipScore, c.front) << c.degreesPerFrame << " at " << c.height;
    EXPECT_EQ(ui_->backflipScore, c.back) << c.degreesPerFrame << " at " << c.height;
  }
}

// The pitch follows half a sine wave: 0 at the start, -25 degrees at frame 30, then back. That is
// the back flip's direction, but too small a swing to reach a starting box.
TEST_F(StuntManagerTest, PitchingOnARampStartsNoFlip) {
  BuildRace();
  for (int i = 0; i < 60; ++i) {
    const float angle = -25.0f * std::sin(float(i) / 60.0f * 3.14159f);
    v_.root->transform()->SetPosition({0.0f, 10.0f, 0.5f * float(i)});
    v_.root->transform()->SetEulerAngles({angle, 0.0f, 0.0f});
    Frames(1);
  }
  EXPECT_FALSE(sm_->isStarted);
}

}  // namespace
