/*
 * Loads a reduced race scene and checks how PlayerScript fits the chosen rider to the chosen
 * vehicle body, and what it does at a crash and at the finish line. Build creates the scene and
 * the race choices, and its two frames let the set-up run; the tests then compare riders, anchors
 * and speed. The crash tests raise PlayerMove's static flag or call OnCrashed, and the finish
 * tests set the HUD's tallies before calling OnFinishLineReached. Results show up in panels, log
 * lines and the game manager's state.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/PlayerScript.h"
#include "game/rider/VehicleSettings_Gameplay.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::GameObject;
using game::GameManager;
using game::PlayerMove;
using game::PlayerScript;

// A race scene cut down to what the set-up and the crash handling talk to: the
// economy, the race controller, the HUD's panels and one vehicle with three
// riders (male, girl, kid) and two vehicle bodies.
class PlayerScriptTest : public testsupport::EngineTest {
 protected:
  // The objects exist only once LoadScene has run the registered lambda, which also fills the
  // fixture's pointers. The race choices have to go in after that and before the first frame,
  // because the set-up reads them then.
  void Build(int character, int vehicle, game::LevelType type = game::LevelType::Simple) {
    engine_->RegisterScene(1, "Race", [=, this] {
      auto eco = progresstest::MakeCatalogue();
      // The saved vehicle stays 0 whatever the race uses, so a speed taken from the wrong one can
      // be told apart.
      eco->userstats.user_Current_Vehicle = 0;
      engine_->CreateObject("EconomyManager")->AddComponent<game::EconomyManager>()->Game_Eco = eco;
      gm_ = engine_->CreateObject("GameManager")->AddComponent<GameManager>();
      gm_->generateTrackAtStart = false;
      GameObject* hud = engine_->CreateObject("HUD");
      ui_ = hud->AddComponent<game::UIController>();
      // The loop walks over the addresses of the HUD's fields, giving each its own hidden panel,
      // so an active one later was opened by the code under test.
      for (auto* panel : {&ui_->restartGameOver_Panel, &ui_->goToCheckpoint_RewardedVideoPanel,
                          &ui_->TrialCompletedPanel, &ui_->failedStuntPanelOnComplete,
                          &ui_->inGameUIPanel, &ui_->LevelFailedPanel}) {
        GameObject* p = engine_->CreateObject("Panel", hud->transform());
        p->SetActive(false);
        *panel = p;
      }
      ridertest::Water();
      v_ = ridertest::MakeVehicle({0.0f, 0.15f, 0.0f});
      script_ = v_.root->AddComponent<PlayerScript>();
      GameObject* riders = engine_->CreateObject("Riders", v_.root->transform());
      // The index doubles as the rider type: 0 male, 1 girl, 2 kid.
      for (int t = 0; t < 3; ++t) {
        game::IK_Snap_new* r =
            ridertest::MakeRider(riders->transform(), "Rider" + std::to_string(t), t);
        // A seat of the rider's own, so that a later pose copied from the body can be told from
        // one left alone.
        r->transform()->SetLocalPosition({0.0f, 0.5f, -0.9f});
        script_->characters.push_back({r});
      }
      kidGrip_ =
          engine_->CreateObject("KidGrip", script_->characters[2].characterIKSnap->transform());
      script_->characters[2].characterIKSnap->StratureLeftPoint = kidGrip_;
      GameObject* bodies = engine_->CreateObject("Bodies", v_.root->transform());
      for (int b = 0; b < 2; ++b)
        script_->vehiclesSettings.push_back(ridertest::MakeBody(
            bodies->transform(), "Body" + std::to_string(b), -0.3f - 0.1f * float(b)));
    });
    engine_->LoadScene(1);
    gm_->currentCharacter = character;
    gm_->currentVehicle = vehicle;
    gm_->levelModes = type;
    Frames(2);
  }

  // The index is not checked; it must be 0 to 2 here and 0 or 1 for Body.
  game::IK_Snap_new* Rider(int i) const {
    return script_->characters[static_cast<std::size_t>(i)].characterIKSnap.get();
  }
  game::VehicleSettings_Gameplay* Body(int i) const {
    return script_->vehiclesSettings[static_cast<std::size_t>(i)].get();
  }
  // A misspelt anchor name gives no object to follow, so the name must match a direct child set up
  // by MakeBody.
  static GameObject* Anchor(game::VehicleSettings_Gameplay* b, const std::string& name) {
    return b->transform()->Find(name)->gameObject();
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : logLines_) n += l == line;
    return n;
  }

  GameManager* gm_ = nullptr;
  game::UIController* ui_ = nullptr;
  ridertest::Vehicle v_;
  PlayerScript* script_ = nullptr;
  GameObject* kidGrip_ = nullptr;
};

TEST_F(PlayerScriptTest, SetsUpTheChosenRiderOnTheChosenBody) {
  struct Case {
    int character;
    const char* suffix;  // the anchor set a rider of that type takes
  };
  // The suffix is appended to each anchor name, so type 1 looks for "lefthandposFemale" and type 0
  // for plain "lefthandpos". The null suffix marks the kid, whose reach and seat must stay
  // untouched.
  for (Case c : {Case{0, ""}, Case{1, "Female"}, Case{2, nullptr}}) {
    StartOver();
    Build(c.character, 1);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Rider(i)->gameObject()->ActiveSelf(), i == c.character) << c.character;
    EXPECT_FALSE(Body(0)->gameObject()->ActiveSelf());
    EXPECT_TRUE(Body(1)->gameObject()->ActiveSelf());
    game::IK_Snap_new* r = Rider(c.character);
    EXPECT_EQ(v_.move->characterIKSnap.get(), r);
    if (!c.suffix) {
      // A kid keeps the reach and seat its own model has.
      EXPECT_EQ(r->StratureLeftPoint.get(), kidGrip_);
      EXPECT_FALSE(r->lookat_transform);
      EXPECT_FLOAT_EQ(r->transform()->localPosition().z, -0.9f);
      continue;
    }
    const std::string s = c.suffix;
    game::VehicleSettings_Gameplay* b = Body(1);
    EXPECT_EQ(r->StratureLeftPoint.get(), Anchor(b, "lefthandpos" + s));
    EXPECT_EQ(r->StratureRightPoint.get(), Anchor(b, "righthandpos" + s));
    EXPECT_EQ(r->StratureLeftPoint_Leg.get(), Anchor(b, "leftleg" + s));
    EXPECT_EQ(r->StratureRightPoint_Leg.get(), Anchor(b, "rightleg" + s));
    EXPECT_EQ(r->lookat_transform.get(), Anchor(b, "headlookat" + s));
    // The seat is copied as a local pose, so local values are compared on both sides.
    const engine::Transform* seat = Anchor(b, "PlayerTransform" + s)->transform();
    EXPECT_EQ(r->transform()->localPosition(), seat->localPosition());
    EXPECT_EQ(r->transform()->localRotation(), seat->localRotation());
  }
}

TEST_F(PlayerScriptTest, TheBodySpeedIsThatOfThisRacesVehicle) {
  // The saved vehicle is 0 (speed 30); this race uses vehicle 1 (a trial, say).
  Build(0, 1);
  EXPECT_FLOAT_EQ(Body(1)->speed, 31.0f);
  EXPECT_FLOAT_EQ(v_.move->speed, 31.0f);
  EXPECT_TRUE(Logged("Speed : 31"));
}

TEST_F(PlayerScriptTest, ANegativeChoiceLeavesThatHalfOff) {
  // -1 means no choice, for rider and body alike; the set-up must hide everything and not index
  // with it.
  Build(-1, -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Rider(i)->gameObject()->ActiveSelf());
  EXPECT_FALSE(Body(0)->gameObject()->ActiveSelf());
  EXPECT_FALSE(Body(1)->gameObject()->ActiveSelf());
}

TEST_F(PlayerScriptTest, ACrashOffersRestartReviveOrEndsTheTrial) {
  struct Case {
    const char* what;
    bool checkpoint;
    bool trial;
    bool finished;
    bool restartOffer, reviveOffer, trialPanel;
    int revivals;
    const char* log;
  };
  // The trial case also has a checkpoint, which shows that a trial takes precedence over the
  // revive offer. After the finish a crash offers nothing and leaves the clock running, although a
  // checkpoint was passed.
  const Case cases[] = {
      {"before any checkpoint", false, false, false, true, false, false, 0, "Restart On crash"},
      {"after a checkpoint", true, false, false, false, true, false, 1, "Number Of Revivals1"},
      {"in a trial", true, true, false, false, false, true, 0, "Trial completed On crash"},
      {"after the finish", true, false, true, false, false, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    StartOver();
    // The trial setting is a stored preference, so it is removed before each case and once more
    // after the loop to keep it from leaking into other tests.
    engine::Prefs::DeleteKey(game::PrefKeys::TrialVehicle);
    if (c.trial) engine::Prefs::SetInt(game::PrefKeys::TrialVehicle, 1);
    logLines_.clear();
    Build(0, 0);
    // Started by hand, so a stopped clock is an effect of the crash.
    gm_->timerEnabled = true;
    PlayerMove::hasEnterenCheckpoint = c.checkpoint;
    v_.move->isFinshed = c.finished;
    PlayerMove::crash = true;
    Frames(1);
    EXPECT_TRUE(Rider(0)->deadCharac) << c.what;
    EXPECT_EQ(ui_->restartGameOver_Panel->ActiveSelf(), c.restartOffer) << c.what;
    EXPECT_EQ(ui_->goToCheckpoint_RewardedVideoPanel->ActiveSelf(), c.reviveOffer) << c.what;
    // The trial case expects 0 right after a case that ended at 1, so the static count has to
    // begin afresh with each race.
    EXPECT_EQ(GameManager::NumberOfRevivals, c.revivals) << c.what;
    // The revive offer and the end of a trial both stop the race clock.
    EXPECT_EQ(gm_->timerEnabled, !c.reviveOffer && !c.trial) << c.what;
    if (c.log) {
      EXPECT_EQ(Count(c.log), 1) << c.what;
    }
    // The trial-over notice comes two seconds of real time after the trial ends.
    EXPECT_FALSE(ui_->TrialCompletedPanel->ActiveSelf()) << c.what;
    // 250 frames are about 2.1 s, just past the two-second delay. The 200 that follow bring the
    // total to about 3.75 s, past the 3.5 s at which the failure panel is due.
    Frames(250);
    EXPECT_EQ(ui_->TrialCompletedPanel->ActiveSelf(), c.trialPanel) << c.what;
    // The failure panel follows 1.5 s later in every case.
    Frames(200);
    EXPECT_TRUE(ui_->LevelFailedPanel->ActiveSelf()) << c.what;
  }
  engine::Prefs::DeleteKey(game::PrefKeys::TrialVehicle);
}

TEST_F(PlayerScriptTest, TwoCrashesAfterTheCheckpointCountTwoReviveOffers) {
  Build(0, 0);
  PlayerMove::hasEnterenCheckpoint = true;
  // Called directly, because PlayerMove would hand over one crash only once. OnCrashed itself has
  // no such guard and counts both.
  script_->OnCrashed();
  script_->OnCrashed();
  EXPECT_EQ(GameManager::NumberOfRevivals, 2);
  EXPECT_TRUE(Logged("Number Of Revivals2"));
}

TEST_F(PlayerScriptTest, TheChallengeFinishComparesFlipCounts) {
  struct Case {
    int front, back;  // tallies in points, 200 a flip
    int needFront, needBack;
    bool completes;
  };
  // Points are turned into flips at 200 each and both kinds must reach their target: 600/400 is 3
  // and 2 flips and meets 3/2, while 600/200 has one back flip too few. Needing nothing is met by
  // nothing.
  const Case cases[] = {
      {200, 200, 1, 1, true}, {200, 0, 1, 1, false},   {0, 200, 1, 1, false},
      {200, 0, 2, 0, false},  {400, 0, 2, 0, true},    {0, 0, 0, 0, true},
      {600, 400, 3, 2, true}, {600, 200, 3, 2, false},
  };
  for (const Case& c : cases) {
    // The rule is tested on its own first, then through the finish line, so a failure shows which
    // of the two is off.
    EXPECT_EQ(PlayerScript::MeetsStuntRequirements(c.front, c.back, c.needFront, c.needBack),
              c.completes)
        << c.front << "/" << c.back << " against " << c.needFront << "/" << c.needBack;
    StartOver();
    Build(0, 0, game::LevelType::Challange);
    // Set after Build, whose scene creates the HUD these fields belong to.
    ui_->frontflipScore = c.front;
    ui_->backflipScore = c.back;
    ui_->RequiredStuntsFront = c.needFront;
    ui_->RequiredStuntsBack = c.needBack;
    script_->OnFinishLineReached();
    // Completing ends the race; falling short opens the failed-stunt panel and leaves the race
    // running.
    EXPECT_EQ(gm_->ended, c.completes);
    EXPECT_EQ(ui_->failedStuntPanelOnComplete->ActiveSelf(), !c.completes);
  }
}

TEST_F(PlayerScriptTest, OutsideChallengesTheFinishCompletes) {
  Build(0, 0, game::LevelType::Simple);
  // Three flips are asked and none were made, which would fail a challenge.
  ui_->RequiredStuntsFront = 3;  // no flips asked outside challenges
  script_->OnFinishLineReached();
  EXPECT_TRUE(gm_->ended);
}

}  // namespace
