/*
 * Runs the race controller in a small scene and checks a race from its load to its result: the
 * kind of level, the countdown, the clock, the pay, the records and the water drops. A test writes
 * the preferences and static fields that the controller reads while loading, calls Race(), steps
 * the engine with Frames(), 120 of which make a second, and reads the outcome. Test and scene
 * share one economy object, so pay and records are read straight from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/scenes/RaceHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/RainDropFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race_ui/ClockText.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/constantForce.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/RecordingAnalytics.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackSegment.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::GameManager;
using game::LevelType;
using game::PlayerMove;

// A race scene without a course builder: a 500-unit course is laid by hand, and
// the economy has 30 levels a set, each paying 150.
class GameManagerTest : public testsupport::EngineTest {
 protected:
  // The ids run from 1 while the vectors count from 0, so level 4 is level_details[3]. The economy
  // is filled first because Race() hands this same object to the manager.
  void SetUp() override {
    EngineTest::SetUp();
    analytics = std::make_shared<game::RecordingAnalytics>();
    game::Analytics::SetLogger(analytics);
    eco = std::make_shared<game::GameEconomy>();
    eco->vehicles.resize(2);
    eco->characters.resize(2);
    for (int i = 0; i < 30; ++i) {
      game::GameEconomy::LevelDetails l;
      l.id = i + 1;
      l.Reward_coins = 150;
      eco->level_details.push_back(l);
      game::GameEconomy::LevelDetailsChallange c;
      c.id = i + 1;
      c.TimeOffsetMultiplier = 3;
      eco->level_detailsChallange.push_back(c);
      game::GameEconomy::LevelDetailsMultiplayer m;
      m.id = i + 1;
      m.Reward_coins = 150;
      eco->level_detailsMultiplayer.push_back(m);
    }
    for (std::size_t i = 0; i < eco->vehicles.size(); ++i)
      eco->vehicles[i].id = static_cast<int>(i) + 1;
    for (std::size_t i = 0; i < eco->characters.size(); ++i)
      eco->characters[i].id = static_cast<int>(i) + 1;
  }
  // The logger is static, so without this reset the recorder would still be installed when the
  // next test starts.
  void TearDown() override {
    game::Analytics::SetLogger(nullptr);
    EngineTest::TearDown();
  }

  // Loads the scene; `bonusLoad` is the designer cadence.
  GameManager* Race(int bonusLoad = 3) {
    // LoadScene runs this builder, so each Race() call makes new objects. After a second call, use
    // the newly returned controller and the new `vehicle`, not the old pointers.
    engine_->RegisterScene(1, "Race", [this, bonusLoad] {
      auto& e = engine::Engine::Get();
      e.CreateObject("EconomyManager")->AddComponent<game::EconomyManager>()->Game_Eco = eco;
      content::BuildRaceHud();
      GameObject* genObject = e.CreateObject("TrackGenerator");
      auto* gen = genObject->AddComponent<game::TrackGenerator>();
      GameObject* start = e.CreateObject("Start");
      gen->currentStartSegment = start->AddComponent<game::TrackSegment>();
      GameObject* end = e.CreateObject("End");
      auto* endSeg = end->AddComponent<game::TrackSegment>();
      GameObject* endPoint = e.CreateObject("EndPoint", end->transform());
      // The course runs 500 units along z; the progress bar and the challenge's time limit both
      // depend on this length.
      endPoint->transform()->SetPosition({0, 0, 500});
      endSeg->segmentEndPoint = endPoint->transform();
      gen->currentEndSegment = endSeg;
      GameObject* camera = e.CreateObject("Camera");
      auto* gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
      // Keeps the controller from laying a course of its own, so the segments set above stay in
      // use.
      gm->generateTrackAtStart = false;
      gm->trackGenerator = gen;
      gm->BonusLoad = bonusLoad;
      gm->bonudRewardGive = 100;
      gm->_CFP_waterSplash = camera->AddComponent<engine::RainDropFilter>();
      vehicle = e.CreateObject("Vehicle");
      vehicle->SetTag("Player");
      vehicle->transform()->SetPosition({0, 0, 0});
      vehicle->AddComponent<PlayerMove>();
    });
    engine_->LoadScene(1);
    return GameManager::instance;
  }

  game::EconomyManager* Manager() const { return game::EconomyManager::instance.get(); }

  std::shared_ptr<game::GameEconomy> eco;
  std::shared_ptr<game::RecordingAnalytics> analytics;
  GameObject* vehicle = nullptr;
};

// The mode follows the menu's number, with 7 read like 2, until the races played reach the
// cadence. Then a bonus level overrides the menu and the count returns to 0: 3 of 3 and 5 of 3
// both do this, while 2 of 3 keeps the challenge and its count. A cadence of 0 is met even with 0
// played.
TEST_F(GameManagerTest, LevelTypeFollowsTheMenuAndTheBonusCadence) {
  struct Case {
    int modeType, levelsPlayed, bonusLoad;
    LevelType expected;
    int levelsPlayedAfter;
  };
  const Case cases[] = {
      {0, 0, 3, LevelType::Simple, 0},      {1, 2, 3, LevelType::Challange, 2},
      {2, 0, 3, LevelType::Multiplayer, 0}, {7, 0, 3, LevelType::Multiplayer, 0},
      {0, 3, 3, LevelType::BonusLevel, 0},  {1, 5, 3, LevelType::BonusLevel, 0},
      {0, 0, 0, LevelType::BonusLevel, 0},
  };
  for (const Case& c : cases) {
    // Both statics must be set before the load, since the controller settles the mode there.
    game::MainMenuController::modeType = c.modeType;
    GameManager::levelsPlayed = c.levelsPlayed;
    GameManager* gm = Race(c.bonusLoad);
    EXPECT_EQ(gm->levelModes, c.expected)
        << c.modeType << "/" << c.levelsPlayed << "/" << c.bonusLoad;
    EXPECT_EQ(GameManager::levelsPlayed, c.levelsPlayedAfter);
  }
}

// The plain level key still holds 6 when the trial keys arrive, so reading 9 shows that the trial
// key wins. The character has no trial key here and stays at 0.
TEST_F(GameManagerTest, ReadsLevelAndChoicesWithTrialKeysFirst) {
  Prefs::SetInt(game::PrefKeys::CurrentLevel, 6);
  GameManager* gm = Race();
  EXPECT_EQ(gm->currentLevel, 6);
  EXPECT_EQ(gm->currentVehicle, 0);

  Prefs::SetInt(game::PrefKeys::TrialLevel, 9);
  Prefs::SetInt(game::PrefKeys::TrialVehicle, 1);
  gm = Race();
  EXPECT_EQ(gm->currentLevel, 9);
  EXPECT_EQ(gm->currentVehicle, 1);
  EXPECT_EQ(gm->currentCharacter, 0);
}

// The race starts 4 seconds after the load. A crash flagged about 2 seconds in must leave controls
// and clock off at that moment, so the countdown has to look at the flag when it ends.
TEST_F(GameManagerTest, CountdownEnablesControlUnlessTheVehicleCrashedDuringIt) {
  for (bool crashDuringCountdown : {false, true}) {
    PlayerMove::crashed = false;
    GameManager* gm = Race();
    Frames(2);
    EXPECT_FALSE(PlayerMove::isControllable);
    Frames(240);  // 2 s
    if (crashDuringCountdown) PlayerMove::crashed = true;
    Frames(250);  // past 4 s
    EXPECT_EQ(PlayerMove::isControllable, !crashDuringCountdown);
    EXPECT_EQ(gm->timerEnabled, !crashDuringCountdown);
  }
  PlayerMove::crashed = false;
}

// The banner, the controls and the clock must change together: the clock stays at 0 while the
// numbers show, and control comes with GO. Both sets read LEVEL 1 because no level is stored.
TEST_F(GameManagerTest, EverySetCountsDownThenRunsTheClockAndTheHudCallsIt) {
  struct Case {
    int modeType, levelsPlayed;
    LevelType type;
    const char* levelText;
  };
  // (A bonus course needs the course builder: the headless race test runs one.)
  const Case cases[] = {{0, 0, LevelType::Simple, "LEVEL 1"},
                        {2, 0, LevelType::Multiplayer, "LEVEL 1"}};
  for (auto& v : eco->vehicles) v.fuelTime = 100.0f;  // a tank that lasts the test
  for (const Case& c : cases) {
    game::MainMenuController::modeType = c.modeType;
    GameManager::levelsPlayed = c.levelsPlayed;
    GameManager* gm = Race();
    ASSERT_EQ(gm->levelModes, c.type);
    auto* ui = game::UIController::instance.get();
    Frames(3);
    EXPECT_FALSE(PlayerMove::isControllable) << c.levelText;
    auto call = [ui] {
      return ui->startCountdownPanel->ActiveSelf()
                 ? ui->startCountdownPanel->GetComponent<engine::Text>()->text
                 : std::string();
    };
    EXPECT_EQ(call(), "3");
    Frames(240);  // 2 s in
    EXPECT_EQ(call(), "2");
    EXPECT_FLOAT_EQ(gm->gameplayTimer, 0.0f);
    Frames(250);  // past 4 s: the race is on
    EXPECT_TRUE(PlayerMove::isControllable) << c.levelText;
    EXPECT_TRUE(gm->timerEnabled) << c.levelText;
    EXPECT_EQ(call(), "GO");
    Frames(240);
    EXPECT_EQ(call(), "");
    // Of the 733 frames so far, 480 were countdown, which leaves about 2.1 seconds on the clock.
    EXPECT_GT(gm->gameplayTimer, 1.5f) << c.levelText;
    EXPECT_EQ(ui->levelNumberText->text, c.levelText);
    // The HUD clock runs (it shows the time of the frame before).
    EXPECT_EQ(ui->gameplayTimerText->text, game::ClockText::Hud(gm->gameplayTimer - 1.0f / 120.0f));
  }
}

// The career's time for the same level is the better one, 11 against 42, so mixing up the two
// tables would return 11 or leave the new record unwritten.
TEST_F(GameManagerTest, ThirdSetRecordsItsOwnBestTimeAndTheResultReadsIt) {
  game::MainMenuController::modeType = 2;
  Prefs::SetInt(game::PrefKeys::CurrentLevel, 2);
  eco->level_details[1].best_time = 11.0f;  // the career's level 2: not this race's record
  GameManager* gm = Race();
  Frames(1);
  gm->gameplayTimer = 42.0f;
  gm->LevelComplete(4.0f);
  EXPECT_FLOAT_EQ(eco->level_detailsMultiplayer[1].best_time, 42.0f);
  EXPECT_FLOAT_EQ(gm->RecordBestTime(), 42.0f);
  // LevelComplete takes a delay in seconds, so the result screen is due after 4 * 120 frames; two
  // more let it appear.
  Frames(4 * 120 + 2);
  EXPECT_EQ(game::UIController::instance->S_BestTime->text, "Best Time: 00:42");
}

// Two hits are worth 4 coins that wait for their banner to close. LevelComplete has to settle them
// itself: 10 + 4 gives 14 collected, and 150 for the level makes 164 paid. The later checks catch
// a second payment when the banner closes.
TEST_F(GameManagerTest, ABystanderComboStillOpenAtTheFinishIsPaidWithTheRace) {
  GameManager* gm = Race();
  Frames(1);
  auto* ui = game::UIController::instance.get();
  eco->userstats.User_Coins(0);
  gm->gameplayCoinsCollected = 10;
  ui->Npc_hit_counter("Oops ");
  ui->Npc_hit_counter("Oops ");  // a combo of two: 4 coins, not yet paid
  gm->LevelComplete(4.0f);
  // Collected and paid agree: the combo is in both, once, also after its banner closes.
  EXPECT_EQ(gm->gameplayCoinsCollected, 14);
  Frames(4 * 120 + 2);
  EXPECT_EQ(gm->gameplayCoinsCollected, 14);
  EXPECT_EQ(gm->rewardedCoins, 14 + 150);
  EXPECT_EQ(eco->userstats.user_Coins, 14 + 150);
}

// The clock is enabled by hand instead of through the countdown. Time scale 0 stops it even while
// it is enabled; the tolerance covers the rounding of 120 small additions.
TEST_F(GameManagerTest, TimerRunsOnlyWhileEnabledAndStopsAtTimeScaleZero) {
  GameManager* gm = Race();
  gm->timerEnabled = true;
  Frames(120);
  EXPECT_NEAR(gm->gameplayTimer, 1.0f, 1e-3f);
  engine::Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_NEAR(gm->gameplayTimer, 1.0f, 1e-3f);
}

// The ratio is the share of the course still ahead: at 400 of 500 units it is 100 / 500, or 0.2.
TEST_F(GameManagerTest, ProgressBarRunsFromOneAtTheStartToZeroAtTheEnd) {
  GameManager* gm = Race();
  Frames(1);
  EXPECT_NEAR(gm->ratio, 1.0f, 1e-4f);
  EXPECT_NEAR(game::UIController::instance->playerProgressSlider->value(), 1.0f, 1e-4f);
  vehicle->transform()->SetPosition({0, 0, 400});
  Frames(1);
  EXPECT_NEAR(gm->ratio, 0.2f, 1e-4f);
}

// A balance at the top stays there: the race's pay never wraps it round to a negative.
TEST_F(GameManagerTest, ARaceOnAFullPurseKeepsTheLargestBalance) {
  Prefs::SetInt(game::PrefKeys::CurrentLevel, 4);
  GameManager* gm = Race();
  Frames(1);
  // This is the largest 32-bit signed value, so adding the 12 coins and the level's reward without
  // a cap would overflow.
  eco->userstats.User_Coins(2147483647);
  gm->gameplayCoinsCollected = 12;
  gm->LevelComplete(4.0f);
  EXPECT_GT(gm->rewardedCoins, 0);
  EXPECT_EQ(eco->userstats.user_Coins, 2147483647);
  auto saved = engine::ReadFile(game::EconomyManager::PathForDocumentsFile("GameSave01.dat"));
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find(R"(<Coins value="2147483647")"), std::string::npos);
}

// The pay is 12 collected + 200 of score + 150 for the level = 362, which takes the purse from 50
// to 412. A revival count of 1 still leaves the full 150 and three stars.
TEST_F(GameManagerTest, FirstCompletionPaysGradesAndUnlocks) {
  Prefs::SetInt(game::PrefKeys::CurrentLevel, 4);
  GameManager* gm = Race();
  Frames(1);
  // After the save file's first start, which resets the unlock counters.
  Prefs::SetInt(game::PrefKeys::LevelsUnlocked, 4);
  eco->userstats.User_Coins(50);
  gm->gameplayCoinsCollected = 12;
  PlayerMove::score = 200;
  gm->gameplayTimer = 81.5f;
  GameManager::NumberOfRevivals = 1;
  gm->LevelComplete(4.0f);
  // Paid twice, the purse would hold 774 instead of 412.
  gm->LevelComplete(4.0f);  // a second completion pays nothing more
  EXPECT_EQ(gm->rewardedStars, 3);
  EXPECT_EQ(gm->timeCompleteCoins, 150);
  EXPECT_EQ(gm->rewardedCoins, 362);
  EXPECT_EQ(eco->userstats.user_Coins, 412);
  const auto& record = eco->level_details[3];
  EXPECT_TRUE(record.completed);
  EXPECT_FLOAT_EQ(record.best_time, 81.5f);
  EXPECT_EQ(record.most_Stars, 3);
  EXPECT_TRUE(gm->showBestTimeNewRecord);
  EXPECT_EQ(Prefs::GetInt(game::PrefKeys::LevelsUnlocked), 5);
  // The completion is in the save file at once.
  auto saved = engine::ReadFile(game::EconomyManager::PathForDocumentsFile("GameSave01.dat"));
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find(R"(<Level id="4" completed="True")"), std::string::npos);
  EXPECT_NE(saved->find(R"(<Coins value="412")"), std::string::npos);
  // Time stops for the result screen after the delay.
  Frames(4 * 120 + 2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(game::UIController::instance->levelCompletePanel->ActiveSelf());
}

// Finishing level 8 with 8 open gives 9, while replaying level 3 leaves the 8 alone. Level 30 is
// the last the economy holds, so the count stays at 30.
TEST_F(GameManagerTest, UnlockOnlyFromTheNewestLevelAndNeverPastTheLast) {
  struct Case {
    int level, unlocked, expected;
  };
  for (Case c : {Case{30, 30, 30}, Case{3, 8, 8}, Case{8, 8, 9}}) {
    Prefs::SetInt(game::PrefKeys::CurrentLevel, c.level);
    GameManager* gm = Race();
    // Written after the load, because a first start of the save resets the unlock counters.
    Prefs::SetInt(game::PrefKeys::LevelsUnlocked, c.unlocked);
    gm->LevelComplete(4.0f);
    EXPECT_EQ(Prefs::GetInt(game::PrefKeys::LevelsUnlocked), c.expected) << c.level;
  }
}

// The 3 in the limit is the TimeOffsetMultiplier from SetUp. With a revival count of 2 the pay is
// 666, two thirds of the 1000 cut to whole coins. Challenges have their own unlock counter, which
// reaches 2 after the first one.
TEST_F(GameManagerTest, ChallengePaysOnAThousandAndItsLimitComesFromTheCourse) {
  game::MainMenuController::modeType = 1;
  GameManager* gm = Race();
  Frames(1);
  EXPECT_FLOAT_EQ(gm->trackDistance, 500.0f);
  EXPECT_FLOAT_EQ(gm->Reverse_Time, 150.0f);  // 500 / 5 * 3 * 0.5
  EXPECT_TRUE(game::UIController::instance->challangeInfoPanel->ActiveSelf());
  GameManager::NumberOfRevivals = 2;
  gm->LevelComplete(4.0f);
  EXPECT_EQ(gm->timeCompleteCoins, 666);
  EXPECT_EQ(eco->level_detailsChallange[0].Reward_coins, 1000);
  EXPECT_EQ(Prefs::GetInt(game::PrefKeys::ChallangeUnlocked), 2);
  EXPECT_TRUE(Logged("CoinsBata1000"));
}

// Pay is the 30 collected plus the scene's bonus of 100, without the level's 150. The career does
// not move on: level 1 stays uncompleted and the unlock count stays at 1.
TEST_F(GameManagerTest, BonusLevelPaysItsFixedRewardAndTouchesNoRecord) {
  GameManager::levelsPlayed = 3;
  GameManager* gm = Race();
  Frames(1);
  ASSERT_EQ(gm->levelModes, LevelType::BonusLevel);
  eco->userstats.User_Coins(0);
  gm->gameplayCoinsCollected = 30;
  gm->LevelComplete(4.0f);
  EXPECT_EQ(gm->rewardedCoins, 130);
  EXPECT_EQ(eco->userstats.user_Coins, 130);
  EXPECT_FALSE(eco->level_details[0].completed);
  EXPECT_EQ(Prefs::GetInt(game::PrefKeys::LevelsUnlocked, 1), 1);
  // Stops the test on an empty list, where back() would be undefined.
  ASSERT_FALSE(analytics->appEvents.empty());
  EXPECT_EQ(analytics->appEvents.back().name, "LevelProgression_Bonus");
}

// A checkpoint has been reached, yet its offer must stay closed when the time runs out. The static
// flag is lowered at the end so that it does not carry over into another test.
TEST_F(GameManagerTest, TimeUpFinishesTheVehicleAndOffersTheRestartOnly) {
  game::MainMenuController::modeType = 1;
  GameManager* gm = Race();
  Frames(1);
  PlayerMove::hasEnterenCheckpoint = true;
  // At 120 frames a second this is 6 frames, so the 10 below run past the limit.
  gm->Reverse_Time = 0.05f;
  gm->timerEnabled = true;
  Frames(10);
  EXPECT_FALSE(gm->timerEnabled);
  ASSERT_TRUE(gm->mainPlayer);
  EXPECT_TRUE(gm->mainPlayer->isFinshed);
  auto* ui = game::UIController::instance.get();
  EXPECT_TRUE(ui->restartGameOver_Panel->ActiveSelf());
  EXPECT_FALSE(ui->goToCheckpoint_RewardedVideoPanel->ActiveSelf());
  EXPECT_TRUE(ui->FailedTimesUp->ActiveSelf());
  EXPECT_TRUE(Logged("Restart On Times up"));
  Frames(4 * 120 + 2);
  EXPECT_TRUE(ui->LevelFailedPanel->ActiveSelf());
  PlayerMove::hasEnterenCheckpoint = false;
}

// Level 7 is reported as stored, while the vehicle and character at index 0 are reported as 1. The
// order counts too: the app event must come before the others.
TEST_F(GameManagerTest, StartEventsOfACareerRace) {
  Prefs::SetInt(game::PrefKeys::CurrentLevel, 7);
  Race();
  Frames(1);
  ASSERT_GE(analytics->appEvents.size(), 1u);
  EXPECT_EQ(analytics->appEvents[0].name, "Level");
  EXPECT_EQ(std::get<int>(analytics->appEvents[0].parameters.at("LevelNo")), 7);
  using E = game::RecordingAnalytics::Event;
  const std::vector<E> expected = {{"LevelProgression", "Started", "Level7"},
                                   {"GameDesign", "Level 7", "Character1"},
                                   {"GameDesign", "Level 7", "Vehicle1"}};
  EXPECT_EQ(analytics->events, expected);
  EXPECT_EQ(analytics->order.front(), "app:Level");
}

// The filter ends on 0.5 while fadeAmount has reached 1, so it runs one step behind the amount.
// Switching off disables the filter at once, and the amount still needs some frames to return to
// 0.
TEST_F(GameManagerTest, WaterDropsFadeInStepsOfAHalf) {
  GameManager* gm = Race();
  auto* filter = gm->_CFP_waterSplash.get();
  gm->ActiveWaterSplash(true);
  EXPECT_TRUE(filter->IsEnabled());
  std::vector<float> fades;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    if (fades.empty() || fades.back() != filter->Fade) fades.push_back(filter->Fade);
  }
  EXPECT_EQ(fades, (std::vector<float>{0.0f, 0.5f}));
  EXPECT_FLOAT_EQ(gm->fadeAmount, 1.0f);
  gm->ActiveWaterSplash(false);
  EXPECT_FALSE(filter->IsEnabled());
  Frames(60);
  EXPECT_FLOAT_EQ(gm->fadeAmount, 0.0f);
}

// Unmatched or overlapping fades must not leave the range: a fade-out starting at 0 stays at 0,
// and two fade-ins together stop at 1.
TEST_F(GameManagerTest, WaterDropsStayWithinZeroAndOne) {
  GameManager* gm = Race();
  auto* filter = gm->_CFP_waterSplash.get();
  float low = 0.0f, high = 0.0f;
  // Samples after each frame, because an overshoot corrected later would not show in the final
  // value.
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      for (float f : {filter->Fade, gm->fadeAmount}) {
        low = std::min(low, f);
        high = std::max(high, f);
      }
    }
  };
  // A lift's exit fades out drops that never came on.
  gm->ActiveWaterSplash(false);
  watch(60);
  EXPECT_FLOAT_EQ(gm->fadeAmount, 0.0f);
  // Two jets at once both fade in, and together they stop at full.
  gm->ActiveWaterSplash(true);
  gm->ActiveWaterSplash(true);
  watch(60);
  EXPECT_FLOAT_EQ(gm->fadeAmount, 1.0f);
  EXPECT_GE(low, 0.0f);
  EXPECT_LE(high, 1.0f);
}

// The check 2.5 seconds after the first exit would find the filter off if entering again had not
// cancelled that exit's fade-out. After the second exit the drops are still on at 230 frames,
// about 1.9 seconds, and off at 290, about 2.4.
TEST_F(GameManagerTest, AJetsDropsFadeTwoSecondsAfterLeavingUnlessItIsEnteredAgain) {
  GameManager* gm = Race();
  auto* filter = gm->_CFP_waterSplash.get();
  GameObject* zone = engine_->CreateObject("Jet");
  // Far above the vehicle, so the contacts come from the direct calls below and not from a physics
  // step.
  zone->transform()->SetPosition({0.0f, 100.0f, 0.0f});
  zone->AddComponent<engine::BoxCollider>()->isTrigger = true;
  auto* jet = zone->AddComponent<game::constantForce>();
  jet->forceApply = game::ForceType::oneTime;
  auto* hull = vehicle->AddComponent<engine::BoxCollider>();
  Frames(1);
  jet->OnTriggerEnter(*hull);
  EXPECT_TRUE(filter->IsEnabled());
  jet->OnTriggerExit(*hull);
  Frames(180);  // 1.5 s: back in before the drops went
  jet->OnTriggerEnter(*hull);
  Frames(120);
  EXPECT_TRUE(filter->IsEnabled());
  EXPECT_FLOAT_EQ(gm->fadeAmount, 1.0f);
  jet->OnTriggerExit(*hull);
  Frames(230);
  EXPECT_TRUE(filter->IsEnabled());
  Frames(60);  // past 2 s: the fade-out has begun
  EXPECT_FALSE(filter->IsEnabled());
  Frames(60);
  EXPECT_FLOAT_EQ(gm->fadeAmount, 0.0f);
}

// The argument is the wanted height, and the width follows from the current shape: 1280 / 720 *
// 576 = 1024.
TEST_F(GameManagerTest, ScreenResolutionKeepsTheAspect) {
  engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
  engine::Screen::SetResolution(1280, 720, false);
  GameManager::SetScreenResolution(576);
  EXPECT_EQ(engine::Screen::width(), 1024);
  EXPECT_EQ(engine::Screen::height(), 576);
  EXPECT_TRUE(engine::Screen::fullScreen());
  EXPECT_TRUE(Logged("(1024, 576)"));
}

// The same sum, 1280 / 720 * 900, gives the logged width of 1600, but here it describes the
// rendered frame while the window keeps its size.
TEST_F(GameManagerTest, OnTheDesktopTheResolutionIsTheFrameHeightInAnUnchangedWindow) {
  engine::Application::SetPlatformForTests(engine::RuntimePlatform::Other);
  engine::Screen::SetResolution(1280, 720, false);
  GameManager::SetScreenResolution(900);
  EXPECT_EQ(engine::Screen::renderHeight(), 900);
  EXPECT_EQ(engine::Screen::width(), 1280);
  EXPECT_EQ(engine::Screen::height(), 720);
  EXPECT_FALSE(engine::Screen::fullScreen());
  EXPECT_TRUE(Logged("(1600, 900)"));
}

}  // namespace
