// The motorcycle seen from the rest of the game: coins, hazards, the hop button,
// the side-view camera and the finish.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Scenes.h"
#include "content/track/Segments.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "game/LevelSets.h"
#include "game/moto/CameraFollow2D.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/moto/MouseOrbitCSHARP.h"
#include "game/moto/UIUICotroller.h"
#include "game/race/FinishLine.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/Explosion.h"
#include "game/track/CoinsGet.h"
#include "tests/support/MotoScene.h"

namespace {

using game::Motorcycle_Controller;
using mototest::MotoTest;

class MotoHooksTest : public MotoTest {
 protected:
  // The 20 frames matter: a controller's first run clears the static crash flags, so a test that
  // raises them by hand has to do it after this returns.
  mototest::Bike Ride() {
    mototest::Street();
    mototest::Bike b = mototest::SpawnBike();
    Frames(20);
    return b;
  }
  // Compares whole lines, so a log line that merely contains the text is not counted.
  int LogCount(const std::string& line) const {
    return static_cast<int>(std::count(logLines_.begin(), logLines_.end(), line));
  }
};

TEST_F(MotoHooksTest, CoinsStayPutWhileTheMotorcycleIsCrashed) {
  mototest::Bike b = Ride();
  engine::GameObject* holder = engine_->CreateObject("Coins");
  // Each pass builds its own coin, since a coin picked up has its collider switched off. With
  // crash true the collider stays enabled, with crash false it goes off, so the expected state is
  // the value of crashed itself.
  for (bool crashed : {true, false}) {
    engine::GameObject* coin = content::BuildCoin(holder->transform(), {40.0f, 1.0f, 0.0f});
    Frames(1);
    Motorcycle_Controller::crash = crashed;
    coin->GetComponent<game::CoinsGet>()->OnTriggerEnter(
        *b.mc->body->GetComponent<engine::Collider>());
    EXPECT_EQ(coin->GetComponent<engine::Collider>()->IsEnabled(), crashed)
        << (crashed ? "a crashed rider picks up nothing" : "a riding one does");
  }
}

TEST_F(MotoHooksTest, AnExplosionTouchedByTheMotorcycleKillsItsRider) {
  mototest::Bike b = Ride();
  engine::GameObject* barrel = engine_->CreateObject("Barrel");
  auto* blast = barrel->AddComponent<game::Explosion>();
  // The front wheel stands for the whole bike here: a touch by it raises crash at once, while
  // crashed is checked once the controller has had frames to run.
  blast->OnTriggerEnter(*b.mc->frontWheel->GetComponent<engine::Collider>());
  EXPECT_TRUE(Motorcycle_Controller::crash);
  Frames(2);
  EXPECT_TRUE(Motorcycle_Controller::crashed);
}

TEST_F(MotoHooksTest, TheHopButtonReachesTheBikeOnceWithinItsDelay) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kStuntParkScene);
  Frames(30);
  auto* panel = engine::FindObjectOfType<game::UIUICotroller>();
  auto* mc = engine::FindObjectOfType<Motorcycle_Controller>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(mc, nullptr);
  // Frames here last 1/120 s. The second press comes 60 frames, or 0.5 s, after the first and is
  // dropped; the third comes after 190 frames, about 1.58 s, which is past the 1.5 s delay, so the
  // log count goes to 2.
  panel->BikeBunnyHop(0.0f);
  Frames(60);
  panel->BikeBunnyHop(0.0f);
  EXPECT_EQ(LogCount("InGameManager"), 1) << "one request within 1.5 s";
  EXPECT_TRUE(mc->justHopped) << "the request reaches the bike";
  Frames(130);
  panel->BikeBunnyHop(0.0f);
  EXPECT_EQ(LogCount("InGameManager"), 2);
}

TEST_F(MotoHooksTest, TheSideViewCameraFollowsItsTargetAndWidensWithItsOwnSpeed) {
  engine::GameObject* camObj = engine_->CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  // The resting view. After the target stops, the angle has to fall back below 51, close to this
  // 50.
  cam->fieldOfView = 50.0f;
  auto* follow = camObj->AddComponent<game::CameraFollow2D>();
  follow->offsetX = 3.0f;
  follow->offsetY = 2.0f;
  follow->YDamping = 50.0f;
  follow->maxFieldOfView = 60.0f;
  engine::GameObject* target = engine_->CreateObject("Target");
  auto* body = target->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  follow->target = target;
  Frames(2);
  // The target moves off after two frames at rest. 240 frames later, 2 s at 120 a second, the lag
  // allowed below is the speed times one physics step: 10 * 0.02 = 0.2 units in x.
  body->SetVelocity({10.0f, 0.0f, 0.0f});
  Frames(240);
  const engine::Vec3 t = target->transform()->position();
  // It moves in the physics step, before the body does: one step behind.
  EXPECT_NEAR(camObj->transform()->position().x, t.x + 3.0f, 10.0f * 0.02f + 1e-3f);
  EXPECT_NEAR(camObj->transform()->position().y, t.y + 2.0f, 0.05f);
  EXPECT_GT(cam->fieldOfView, 55.0f) << "fast: the view widens";
  EXPECT_LE(cam->fieldOfView, 65.0f);
  body->SetVelocity({0.0f, 0.0f, 0.0f});
  Frames(600);
  EXPECT_LT(cam->fieldOfView, 51.0f) << "at rest it comes back";
}

TEST_F(MotoHooksTest, TheTiltOrbitTurnsWithinItsLimits) {
  // -400 is brought into one turn first, giving -40, and then held at the lower limit of -20; 370
  // becomes 10, which lies inside the limits.
  EXPECT_FLOAT_EQ(game::MouseOrbitCSHARP::ClampAngle(-400.0f, -20.0f, 80.0f), -20.0f);
  EXPECT_FLOAT_EQ(game::MouseOrbitCSHARP::ClampAngle(370.0f, -20.0f, 80.0f), 10.0f);
  EXPECT_FLOAT_EQ(game::MouseOrbitCSHARP::ClampAngle(50.0f, -20.0f, 80.0f), 50.0f);
  engine::GameObject* g = engine_->CreateObject("Orbit");
  auto* orbit = g->AddComponent<game::MouseOrbitCSHARP>();
  orbit->Target = g;
  engine::Input::SetAcceleration({1.0f, 0.0f, 0.0f});
  // 10 frames at 5 degrees make 50. Another 20 would make 150, but the angle stops at the limit of
  // 80.
  Frames(10);
  EXPECT_FLOAT_EQ(orbit->x, 50.0f) << "a full tilt turns 5 degrees a frame";
  Frames(20);
  EXPECT_FLOAT_EQ(orbit->x, 80.0f);
  // The tilt is set through a static call and belongs to no object of this scene, so it is put
  // back to level.
  engine::Input::SetAcceleration({0.0f, 0.0f, 0.0f});
}

TEST_F(MotoHooksTest, TheParkBurnsNoFuel) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kStuntParkScene);
  Frames(30);
  auto* fuel = engine::FindObjectOfType<game::FuelSystem>();
  ASSERT_NE(fuel, nullptr);
  EXPECT_FALSE(fuel->IsEnabled());
  EXPECT_EQ(engine_->Find("FuelGauge"), nullptr) << "no gauge on the screen";
  // Longer than any tank lasts: the park never freezes for a refill.
  Frames(120 * 150);
  // The wait above is 150 s of play. A time scale of 0 would mean that the game had been frozen.
  EXPECT_GT(engine::Time::timeScale(), 0.0f);
}

TEST_F(MotoHooksTest, TheParkFinishCompletesTheRunAndFreezesTheBike) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kStuntParkScene);
  Frames(30);
  auto* mc = engine::FindObjectOfType<Motorcycle_Controller>();
  engine::GameObject* line = engine_->Find("FinishLine");
  ASSERT_NE(mc, nullptr);
  ASSERT_NE(line, nullptr);
  // The score has to be set before the finish line fires, because the payout adds it to the
  // collected coins.
  Motorcycle_Controller::score = 100;
  line->GetComponent<game::FinishLine>()->OnTriggerEnter(
      *mc->body->GetComponent<engine::Collider>());
  EXPECT_TRUE(mc->isFinshed);
  Frames(2);
  EXPECT_TRUE(mc->brake);
  EXPECT_FALSE(mc->accelerate);
  game::GameManager* gm = game::GameManager::instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->ended);
  EXPECT_EQ(gm->rewardedCoins, gm->gameplayCoinsCollected + 100) << "coins and flip points";
  Frames(600);
  const game::UIController* ui = game::UIController::instance;
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->levelCompletePanel && ui->levelCompletePanel->ActiveInHierarchy());
}

}  // namespace
