/*
 * Runs the race HUD together with its race controller: results, pause, restart, failure, bonuses
 * and the level order. SetUp registers small scenes and loads the race, whose builder creates the
 * economy, the HUD and a controller without a track. Tests then set the controller's fields, call
 * the HUD's handlers and let frames pass at 120 a second. Loading the race again replaces the HUD
 * and the controller, so their instances must be fetched anew, while the economy data and the
 * analytics recorder are shared across loads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/scenes/RaceHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/RecordingAnalytics.h"
#include "game/services/RewardTimer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using game::GameManager;
using game::PlayerMove;
using game::UIController;

// The race canvas with a race controller that builds no course.
class UIControllerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    analytics = std::make_shared<game::RecordingAnalytics>();
    game::Analytics::SetLogger(analytics);
    eco = std::make_shared<game::GameEconomy>();
    // Thirty levels with ids from 1 to 30; the wrap-around test relies on 30 being the last.
    for (int i = 0; i < 30; ++i) {
      game::GameEconomy::LevelDetails l;
      l.id = i + 1;
      eco->level_details.push_back(l);
    }
    // The menu and bonus scenes hold just a marker object, as the tests only ask which scene index
    // is active.
    engine_->RegisterScene(0, "Menu", [] { engine::GameObject::Create("menu-marker"); });
    engine_->RegisterScene(3, "Bonus", [] { engine::GameObject::Create("bonus-marker"); });
    // This builder runs on each load of scene 1, so a reload gives a new HUD and controller over
    // the same eco object.
    engine_->RegisterScene(1, "Race", [this] {
      auto& e = engine::Engine::Get();
      e.CreateObject("EconomyManager")->AddComponent<game::EconomyManager>()->Game_Eco = eco;
      content::BuildRaceHud();
      auto* gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
      gm->generateTrackAtStart = false;
      // Must match the index under which the bonus scene is registered above.
      gm->BonusLoad = 3;
    });
    engine_->LoadScene(1);
    Frames(1);
    // Valid until the next LoadScene; tests that reload the race read both instances again.
    ui = UIController::instance;
    gm = GameManager::instance;
  }
  void TearDown() override {
    // The logger is static and would otherwise keep this test's recorder into the next one.
    game::Analytics::SetLogger(nullptr);
    EngineTest::TearDown();
  }
  std::shared_ptr<game::GameEconomy> eco;
  std::shared_ptr<game::RecordingAnalytics> analytics;
  UIController* ui = nullptr;
  GameManager* gm = nullptr;
};

// With the time scale at zero the sequence can only go on if it waits in real time, so a wait in
// scaled time would hang here. The coins rise in steps of 30 and the last step is cut to the exact
// total, 95.
TEST_F(UIControllerTest, ResultSequenceCountsUpAndShowsStarsInRealTime) {
  gm->gameplayTimer = 75.456f;
  gm->gameplayCoinsCollected = 95;
  gm->rewardedStars = 3;
  gm->showBestTimeNewRecord = true;
  gm->rewardedCoins = 40;
  engine::Time::SetTimeScale(0.0f);  // the race controller stops time first
  ui->OnLevelComplete();
  Frames(1);
  EXPECT_TRUE(ui->levelCompletePanel->ActiveSelf());
  EXPECT_FALSE(ui->inGameUIPanel->ActiveSelf());
  // The result clock reads as the HUD does, to the hundredth.
  EXPECT_EQ(ui->finalTimeText->text, "01:15:46");
  // The coin count-up goes 30, 60, 90, then 95, at least 0.01 s apart.
  std::vector<std::string> coins;
  std::vector<bool> starsShown;
  bool recordShown = false;
  // Five seconds, read frame by frame, because the record badge only has to show at some point.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const std::string& t = ui->coinsCollectedText->text;
    // Only changes are kept, so the list holds each value once however many frames it stayed up.
    if (coins.empty() || coins.back() != t) coins.push_back(t);
    recordShown = recordShown || ui->newRecordObject->ActiveSelf();
  }
  EXPECT_EQ(coins, (std::vector<std::string>{"0", "30", "60", "90", "95"}));
  EXPECT_EQ(ui->TotalCoinsText->text, "40");
  for (auto& s : ui->stars) EXPECT_TRUE(s->ActiveSelf());
  EXPECT_TRUE(recordShown);
  EXPECT_EQ(GameManager::NumberOfRevivals, 0);
  EXPECT_TRUE(Logged("Rewarded Stars : 3"));
}

TEST_F(UIControllerTest, AfterTheResultThePopupOffersToMultiplyTheRaceCoins) {
  struct Case {
    int coins;
    int level;
    bool opens;
    const char* multiplier;
    const char* offered;
  };
  // Forty coins times three gives the offer of 120. A race that paid nothing has nothing to
  // multiply, so the popup stays shut.
  const Case cases[] = {{40, 12, true, "X3", "120\nCOINS"}, {0, 3, false, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    engine_->LoadScene(1);
    Frames(1);
    ui = UIController::instance;
    gm = GameManager::instance;
    gm->rewardedCoins = c.coins;
    gm->rewardedStars = 1;
    gm->currentLevel = c.level;
    engine::Time::SetTimeScale(0.0f);
    ui->OnLevelComplete();
    // Two seconds for the result sequence to end and the popup to open.
    Frames(240);
    ASSERT_NE(game::RewardTimer::instance, nullptr);
    game::RewardTimer* timer = game::RewardTimer::instance;
    EXPECT_EQ(timer->rewardPopup->ActiveSelf(), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(timer->coinsMultiplyerText->text, c.multiplier);
    EXPECT_EQ(timer->coinsText->text, c.offered);
    // Six more seconds, enough for the popup to count down and close itself without any press.
    Frames(720);
    EXPECT_FALSE(timer->rewardPopup->ActiveSelf()) << "closes after its countdown";
  }
}

TEST_F(UIControllerTest, NoStarsMeansNoBadge) {
  gm->rewardedStars = 0;
  // Set on purpose: even a new best time shows no badge when the race earned no stars.
  gm->showBestTimeNewRecord = true;
  engine::Time::SetTimeScale(0.0f);
  ui->OnLevelComplete();
  Frames(240);
  for (auto& s : ui->stars) EXPECT_FALSE(s->ActiveSelf());
  EXPECT_FALSE(ui->newRecordObject->ActiveSelf());
}

TEST_F(UIControllerTest, PauseStopsTimeAndResumeRestoresIt) {
  gm->gameplayTimer = 12.5f;
  ui->PauseButton();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(ui->pausePanel->ActiveSelf());
  // The pause clock shows thousandths, unlike the result clock, which shows hundredths.
  EXPECT_EQ(ui->pauseGameplayTimeText->text, "00:12:500");
  ui->ResumeButton();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(ui->inGameUIPanel->ActiveSelf());
  using E = game::RecordingAnalytics::Event;
  EXPECT_NE(std::find(analytics->events.begin(), analytics->events.end(),
                      E{"LevelDesignEvents", "PauseClicked", "Level1"}),
            analytics->events.end());
}

// The count of presses lasts across scene loads, since the race is loaded afresh before each
// press. The first two return to the menu with its level selection open; the third goes to scene 3
// and leaves the flag alone.
TEST_F(UIControllerTest, NextLevelGoesToTheBonusSceneOnEveryThirdPress) {
  struct Step {
    int expectedScene;
    bool levelSelection;
  };
  for (Step s : {Step{0, true}, Step{0, true}, Step{3, false}}) {
    // The flag is static, so it is cleared to make each round show the effect of its own press.
    game::MainMenuController::LevelSelection = false;
    engine_->LoadScene(1);
    Frames(1);
    UIController::instance->LoadNextLevelButton();
    Frames(130);  // a second of real time, then the load
    EXPECT_EQ(engine_->ActiveSceneIndex(), s.expectedScene);
    EXPECT_EQ(game::MainMenuController::LevelSelection, s.levelSelection);
  }
  // Each press moved on a level: 1 to 2, 2 to 3, 3 to 4.
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::CurrentLevel), 4);
}

// Three inputs drive the same hold: the on-screen button, the R key and the controller button. 60
// frames are half a second and must not restart; 125 are just over the full second.
TEST_F(UIControllerTest, TheRestartControlRestartsAfterAFullSecondsHoldOnly) {
  enum class Hand { Button, KeyR, ControllerBack };
  struct Case {
    Hand hand;
    int frames;  // held for, at 120 frames a second
    bool restarts;
  };
  const Case cases[] = {{Hand::Button, 60, false},
                        {Hand::Button, 125, true},
                        {Hand::KeyR, 60, false},
                        {Hand::KeyR, 125, true},
                        {Hand::ControllerBack, 125, true}};
  for (const Case& c : cases) {
    engine_->LoadScene(1);
    // The controller needs a player vehicle for this test, and the HUD scene does not build one.
    engine::Engine::Get().CreateObject("Vehicle")->AddComponent<PlayerMove>();
    Frames(2);
    UIController* hud = UIController::instance;
    // The assignment is intended: it refreshes gm for the reloaded scene and checks it at once.
    ASSERT_TRUE(gm = GameManager::instance);
    ASSERT_TRUE(gm->mainPlayer);
    auto* face = hud->inGameUIPanel->transform()->Find("RestartHold");
    ASSERT_TRUE(face);
    engine::Ref<engine::PointerEventTrigger> trigger =
        face->gameObject()->GetComponent<engine::PointerEventTrigger>();
    // Presses or releases the input of this case. The button goes through its pointer events, the
    // other two through the input state that the HUD reads each frame.
    auto hold = [&](bool down) {
      if (c.hand == Hand::Button) {
        if (trigger) down ? trigger->onPointerDown.Invoke() : trigger->onPointerUp.Invoke();
      } else if (c.hand == Hand::KeyR) {
        engine::Input::SetKey(engine::KeyCode::R, down);
      } else {
        engine::Input::SetButton("ResetLevel", down);
      }
    };
    hold(true);
    Frames(c.frames / 2);
    // Half way the fill stands at about a half.
    EXPECT_NEAR(hud->restartHoldFill->fillAmount(), 0.5f * c.frames / 120.0f, 0.03f);
    // The remainder rather than another half, so that an odd count adds up: 62 and 63 make 125.
    Frames(c.frames - c.frames / 2);
    hold(false);
    Frames(2);
    // A restart reloads the scene, which shows as a different HUD instance. The old pointer may
    // only be followed when no restart happened, as the check below does.
    const bool restarted = UIController::instance != hud;
    EXPECT_EQ(restarted, c.restarts) << static_cast<int>(c.hand) << " " << c.frames;
    if (!restarted) {
      // Letting go early must empty the fill, or the next hold would start part way.
      EXPECT_FLOAT_EQ(hud->restartHoldFill->fillAmount(), 0.0f);
    }
  }
}

TEST_F(UIControllerTest, OnePanelAtATimeAndTheFailureSaysWhatEndedTheRace) {
  enum class End { Crash, TimeUp, MissingFlips };
  struct Case {
    End end;
    const char* title;
  };
  const Case cases[] = {{End::Crash, "CRASHED!"},
                        {End::TimeUp, "TIME'S UP!"},
                        {End::MissingFlips, "NOT ENOUGH FLIPS!"}};
  for (const Case& c : cases) {
    engine_->LoadScene(1);
    Frames(1);
    ui = UIController::instance;
    // What could still be up when the race ends: the briefing and the bystander banner.
    ui->challangeInfoPanel->SetActive(true);
    ui->Npc_hit_counter("Oops ");
    // The title for running out of time depends on this banner being up when the race ends, so it
    // is raised before OnCrash.
    if (c.end == End::TimeUp) ui->FailedTimesUp->SetActive(true);
    if (c.end == End::MissingFlips)
      ui->StartCoroutine("FailOnSuccesses", ui->FailOnSuccesses());
    else
      ui->OnCrash();
    // Three seconds, so that the delayed ways of failing have reached the final panel too.
    Frames(3 * 120);
    EXPECT_TRUE(ui->LevelFailedPanel->ActiveSelf()) << c.title;
    EXPECT_EQ(ui->failureTitle->text, c.title);
    // Pointers to the HUD's own references, so the loop reads the panels without copying the
    // handles.
    for (const auto* other : {&ui->challangeInfoPanel, &ui->npcPanel, &ui->FailedTimesUp,
                              &ui->failedStuntPanelOnComplete})
      EXPECT_FALSE((*other)->ActiveSelf()) << c.title << ": " << (*other)->name();
  }
  // The pause panel has no banner over it either.
  engine_->LoadScene(1);
  Frames(1);
  ui = UIController::instance;
  ui->Npc_hit_counter("Oops ");
  ui->PauseButton();
  Frames(1);
  EXPECT_TRUE(ui->pausePanel->ActiveSelf());
  EXPECT_FALSE(ui->npcPanel->ActiveSelf());
}

TEST_F(UIControllerTest, NextLevelFromTheLastLevelWrapsToTheFirst) {
  gm->currentLevel = 30;
  ui->LoadNextLevelButton();
  // The new level is stored at once, before the delayed scene load, so no frames are needed here.
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::CurrentLevel), 1);
}

// Each hit adds 2 coins and restarts a wait of 1.5 s; the whole combo is paid when the wait runs
// out. Hits half a second apart therefore join into one payment of 6.
TEST_F(UIControllerTest, BystanderCombosPayOnceAfterTheLastHit) {
  ui->Npc_hit_counter("Oops ");
  Frames(60);
  ui->Npc_hit_counter("Oops ");
  Frames(60);
  ui->Npc_hit_counter("Oops ");
  EXPECT_EQ(ui->coinsHeader->text, "Oops x3");
  EXPECT_EQ(ui->coinsText_Npc->text, "+6");
  Frames(175);
  EXPECT_EQ(gm->gameplayCoinsCollected, 0);  // 1.46 s: not yet
  // 185 frames after the last hit, about 1.54 s, so the payment has been made.
  Frames(10);
  EXPECT_EQ(gm->gameplayCoinsCollected, 6);
  EXPECT_FALSE(ui->npcPanel->ActiveSelf());
  // Two hits 2 s apart pay 2 each.
  ui->Npc_hit_counter("Oops ");
  // Two seconds is longer than the wait, so the first hit is paid and the next one starts a new
  // combo at x1.
  Frames(240);
  ui->Npc_hit_counter("Oops ");
  EXPECT_EQ(ui->coinsHeader->text, "Oops x1");
  Frames(200);
  // The earlier 6 plus two single hits of 2.
  EXPECT_EQ(gm->gameplayCoinsCollected, 10);
}

// A crash in a bonus level still pays: the score of 400 and the 12 coins picked up make 412, which
// goes to the user's balance at once and is shown on the failure panel.
TEST_F(UIControllerTest, CrashedBonusLevelPaysWhatWasCollected) {
  gm->levelModes = game::LevelType::BonusLevel;
  PlayerMove::score = 400;
  gm->gameplayCoinsCollected = 12;
  ui->OnCrash();
  engine::Transform* text = ui->restartGameOver_Panel->transform()->Find("RewardCoinsText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->text,
            "YOU HAVE COLLECTED\n412 Coins");
  EXPECT_EQ(eco->userstats.user_Coins, 412);
  EXPECT_TRUE(ui->LevelFailedPanel->ActiveSelf());
}

// In the default level mode a crash logs the revive offer, and that event must be the latest one
// sent to the app log.
TEST_F(UIControllerTest, CrashInACareerRaceSendsTheReviveEvents) {
  ui->OnCrash();
  ASSERT_FALSE(analytics->appEvents.empty());
  EXPECT_EQ(std::get<std::string>(analytics->appEvents.back().parameters.at("State")), "Revive");
  EXPECT_TRUE(Logged("Masla ha"));
}

TEST_F(UIControllerTest, ReviveWithoutAnyVideoSaysSo) {
  ui->ReviveUsingVideo();
  EXPECT_TRUE(ui->videoNotAvailable->ActiveSelf());
}

TEST_F(UIControllerTest, TrialEndDeletesTheTrialKeysAfterTwoSeconds) {
  engine::Prefs::SetInt(game::PrefKeys::TrialVehicle, 3);
  ui->TrialCompleted();
  // 200 frames are 1.67 s, so the key must still be there; 60 more make 2.17 s and it must be
  // gone. The panel stays up after that.
  Frames(200);
  EXPECT_TRUE(engine::Prefs::HasKey(game::PrefKeys::TrialVehicle));
  Frames(60);
  EXPECT_FALSE(engine::Prefs::HasKey(game::PrefKeys::TrialVehicle));
  EXPECT_TRUE(ui->TrialCompletedPanel->ActiveSelf());
}

TEST_F(UIControllerTest, ChallengeHudCountsFlipsAgainstTheRequirement) {
  gm->levelModes = game::LevelType::Challange;
  ui->RequiredStunts = 4;
  // Both kinds of flip count together: 400 and 200 points make 600, shown as 3 flips, which is 200
  // points a flip.
  ui->frontflipScore = 400;
  ui->backflipScore = 200;
  Frames(1);
  EXPECT_EQ(ui->gameplayStuntsText->text, "3/4");
}

}  // namespace
