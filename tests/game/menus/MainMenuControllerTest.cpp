/*
 * Runs the whole menu scene through its controller: changes between screens, level rows and locks,
 * the energy bar, rewarded videos, settings, and the consent question at the start. Stored values
 * usually go into Prefs first, LoadMenu then reads them, and a controller method plays the part of
 * a button press. Screen changes take time behind a fade, so the tests let frames pass before they
 * look at the panels. Several choices and flags are static and outlast a scene, so tests that loop
 * over cases set them anew before each load. Advertising goes to two recording networks that keep
 * the calls and requests.
 */
#include "game/menus/MainMenuController.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/OpenCloseAnimation.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/FrameHeights.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/services/AdsManager.h"
#include "game/services/RecordingAdNetwork.h"
#include "tests/game/menus/MenuSceneFixture.h"

namespace {

using game::MainMenuController;

class MainMenuControllerTest : public testsupport::MenuSceneTest {
 protected:
  // The recorders replace the networks before any menu is loaded, so the very first ad call is
  // already captured.
  void SetUp() override {
    MenuSceneTest::SetUp();
    admob = std::make_shared<game::RecordingAdNetwork>();
    engineAds = std::make_shared<game::RecordingAdNetwork>();
    game::AdsManager::SetNetworks(admob, engineAds);
  }
  // AdsManager keeps the networks outside the scene, so they are taken out here and cannot carry
  // over to the next test.
  void TearDown() override {
    game::AdsManager::SetNetworks(nullptr, nullptr);
    MenuSceneTest::TearDown();
  }
  // Open means the cover is out of the way and the screen can be seen; closed means the screen is
  // hidden.
  static bool FadeOpen(MainMenuController* mm) {
    return mm->FadePanel->GetComponent<engine::OpenCloseAnimation>()->isOpen();
  }
  std::shared_ptr<game::RecordingAdNetwork> admob, engineAds;
};

TEST_F(MainMenuControllerTest, AScreenChangeHidesBehindTheFadeForHalfASecond) {
  MainMenuController* mm = LoadMenu();
  ASSERT_NE(mm, nullptr);
  Seconds(0.5f);
  EXPECT_TRUE(FadeOpen(mm));
  EXPECT_TRUE(On(mm->MMPanel));
  mm->PlayButton();
  EXPECT_FALSE(FadeOpen(mm));
  // Stops just short of the half second. The further 0.1 brings the total to 0.55, by which time
  // the panels must have switched and the cover opened again.
  Seconds(0.45f);
  EXPECT_TRUE(On(mm->MMPanel)) << "the screens switch only once the cover has closed";
  EXPECT_FALSE(On(mm->CSPanel));
  Seconds(0.1f);
  EXPECT_FALSE(On(mm->MMPanel));
  EXPECT_TRUE(On(mm->CSPanel));
  EXPECT_TRUE(FadeOpen(mm));
  EXPECT_FALSE(mm->ChangingScreen());
}

TEST_F(MainMenuControllerTest, TheFadeAndTheSettingsWindowMoveInRealTimeAtTimeScaleZero) {
  MainMenuController* mm = LoadMenu();
  Seconds(0.5f);
  auto* fade = mm->FadePanel->GetComponent<engine::OpenCloseAnimation>();
  mm->ShowSettings();
  EXPECT_TRUE(On(mm->settingsPanel));
  // With the time scale at 0, an animation driven by game time would stand still, so any movement
  // from here on comes from real time.
  engine::Time::SetTimeScale(0.0f);
  fade->Toggle();
  mm->SaveSettings();
  Seconds(1.0f);
  EXPECT_FALSE(fade->IsAnimating());
  EXPECT_FALSE(fade->isOpen());
  EXPECT_FALSE(On(mm->settingsPanel)) << "the panel closes after its slide in real time";
}

TEST_F(MainMenuControllerTest, ASecondPressDuringAChangeIsIgnored) {
  MainMenuController* mm = LoadMenu();
  Seconds(0.5f);
  mm->PlayButton();
  // A few frames in, the cover is still closing and the first change is pending, so both later
  // presses fall inside it.
  Frames(5);
  mm->PlayButton();
  mm->MainMenu_To_Vehicleselection();
  Seconds(1.0f);
  EXPECT_TRUE(On(mm->CSPanel));
  EXPECT_FALSE(On(mm->VSPanel));
  EXPECT_TRUE(FadeOpen(mm)) << "an ignored change must not toggle the cover";
  EXPECT_TRUE(Logged("ignored"));
}

TEST_F(MainMenuControllerTest, ALevelPressedTwiceLoadsTheRaceOnce) {
  MainMenuController* mm = LoadMenu();
  mm->SelectModeButton(0);
  Seconds(1.0f);
  int loads = 0;
  engine_->RunFrame(1.0f / 120.0f);
  mm->StartMission_FromLevelSelection(1);
  Frames(10);
  mm->StartMission_FromLevelSelection(1);
  // A further press by another route, which must not start a second load either.
  mm->StartMission();
  // Waits until the menu scene is left. The limit of 480 frames turns a load that never happens
  // into a failed expectation instead of an endless loop.
  for (int i = 0; i < 480 && engine_->ActiveSceneIndex() == game::kMenuScene; ++i) Frames(1);
  loads += engine_->ActiveSceneIndex() == game::kCareerRaceScene ? 1 : 0;
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(Logged("press ignored"));
  EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel", 0), 1);
}

struct ReturnCase {
  int modeType;
  int careerUnlocked;
  int challengeUnlocked;
  const char* opens;  // the panel shown after the return
};

TEST_F(MainMenuControllerTest, AReturnFromARaceOpensTheLevelRowOfItsSet) {
  // The last two rows return from a set that is still locked: 12 career levels are below the 30
  // needed for set 1, and 3 challenge levels are below the 15 for set 2. Both land on the main
  // menu instead.
  const ReturnCase cases[] = {{0, 3, 1, "LSPanel"},
                              {1, 30, 4, "LSPanelChallangeMode"},
                              {2, 30, 15, "LSPanelMultiPlayereMode"},
                              {1, 12, 1, "MMPanel"},
                              {2, 30, 3, "MMPanel"}};
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.opens + std::string(" from set ") + std::to_string(c.modeType));
    engine::Prefs::SetInt("LevelsUnlocked", c.careerUnlocked);
    engine::Prefs::SetInt("ChallangeUnlocked", c.challengeUnlocked);
    MainMenuController::modeType = c.modeType;
    // This static flag asks the next menu load for the level row. It must be cleared once used, or
    // later openings of the menu would skip the main panel too.
    MainMenuController::LevelSelection = true;
    MainMenuController* mm = LoadMenu();
    Seconds(1.2f);
    EXPECT_FALSE(MainMenuController::LevelSelection);
    const engine::Ref<engine::GameObject>* panels[] = {
        &mm->MMPanel, &mm->LSPanel, &mm->LSPanelChallangeMode, &mm->LSPanelMultiPlayereMode};
    // Counting the active panels catches two being shown at once, which a check of the expected
    // panel alone would miss.
    int shown = 0;
    for (const auto* p : panels) {
      if (!On(*p)) continue;
      ++shown;
      EXPECT_EQ((*p)->name(), c.opens);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(FadeOpen(mm));
  }
}

struct LockCase {
  int careerUnlocked;
  int challengeUnlocked;
  int mode;
  bool opens;
};

TEST_F(MainMenuControllerTest, ModesOpenAtThirtyCareerAndFifteenChallengeLevels) {
  // The rows sit on either side of each limit: 29 and 30 career levels for mode 1, 14 and 15
  // challenge levels for mode 2. Mode 0 is open from the start.
  const LockCase cases[] = {
      {29, 1, 1, false}, {30, 1, 1, true}, {30, 14, 2, false}, {30, 15, 2, true}, {1, 1, 0, true}};
  for (const LockCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.careerUnlocked) + "/" + std::to_string(c.challengeUnlocked) +
                 " mode " + std::to_string(c.mode));
    engine::Prefs::SetInt("LevelsUnlocked", c.careerUnlocked);
    engine::Prefs::SetInt("ChallangeUnlocked", c.challengeUnlocked);
    // Set back for each row, because a row that opens a mode leaves its number here and the check
    // for a locked mode expects 0.
    MainMenuController::modeType = 0;
    MainMenuController* mm = LoadMenu();
    Seconds(0.5f);
    if (c.mode == 1) {
      EXPECT_EQ(On(mm->chalangeModeLockImage), !c.opens);
    }
    if (c.mode == 2) {
      EXPECT_EQ(On(mm->multiplayerModeLockImage), !c.opens);
    }
    mm->SelectModeButton(c.mode);
    Seconds(0.7f);
    // The order follows the mode numbers, so the mode can be used as the index.
    const engine::Ref<engine::GameObject>* rows[] = {&mm->LSPanel, &mm->LSPanelChallangeMode,
                                                     &mm->LSPanelMultiPlayereMode};
    EXPECT_EQ(On(*rows[c.mode]), c.opens);
    EXPECT_EQ(On(mm->unlockModeWarning), !c.opens);
    EXPECT_EQ(MainMenuController::modeType, c.opens ? c.mode : 0)
        << "only an open set becomes the set of the next race";
    if (!c.opens) {
      EXPECT_FALSE(mm->unlockModeText->text.empty());
    }
  }
}

TEST_F(MainMenuControllerTest, RowsPulseTheNextLevelAndOfferTrialsOnLockedOnes) {
  engine::Prefs::SetInt("MultiplayerUnlocked", 2);
  // 30 and 15 are just enough to open the challenge and multiplayer sets, whose rows are filled
  // below.
  engine::Prefs::SetInt("LevelsUnlocked", 30);
  engine::Prefs::SetInt("ChallangeUnlocked", 15);
  MainMenuController* mm = LoadMenu();
  mm->LevelsInstantChallange();
  mm->LevelsInstantMultiplayer();
  struct Row {
    std::vector<engine::Ref<engine::Button>>* buttons;
    int unlocked;
    bool trials;
    float pulseScale;
  };
  const Row rows[] = {{&mm->levelsChallangeMode, 15, true, 0.8f},
                      {&mm->levelsMultiplayerMode, 2, false, 0.9f}};
  for (const Row& r : rows) {
    ASSERT_EQ(r.buttons->size(), 30u);
    for (int i = 0; i < 30; ++i) {
      engine::Button* b = (*r.buttons)[static_cast<std::size_t>(i)].get();
      // The counter holds how many levels are open while i starts at 0. With 15 open, i = 14 is
      // level 15, the one that pulses, and i = 15 is the first locked one.
      const bool locked = i >= r.unlocked;
      EXPECT_EQ(b->interactable, !locked) << "level " << i + 1;
      EXPECT_EQ(b->transform()->Find("TrialButton") != nullptr, locked && r.trials)
          << "level " << i + 1;
      auto* label = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
      // Every locked level is dimmed, in a row without trials too.
      EXPECT_FLOAT_EQ(label->color.a, locked ? 0.5f : 1.0f);
      auto* pulse = b->GetComponent<engine::TweenScale>();
      EXPECT_EQ(pulse != nullptr, i == r.unlocked - 1) << "level " << i + 1;
      if (pulse) {
        EXPECT_EQ(pulse->style, engine::Tweener::Style::PingPong);
        EXPECT_FLOAT_EQ(pulse->to.x, r.pulseScale);
      }
    }
  }
  // Decorated once per menu load.
  mm->LevelsInstantMultiplayer();
  // Index 1 is level 2, the pulsing button of this row. A second decoration would leave two tweens
  // on it.
  EXPECT_EQ(mm->levelsMultiplayerMode[1]->gameObject()->GetComponents<engine::TweenScale>().size(),
            1u);
}

TEST_F(MainMenuControllerTest, StoredCountersAndChoicesAreClampedBeforeTheyIndex) {
  engine::Prefs::SetInt("LevelsUnlocked", 999);
  engine::Prefs::SetInt("ChallangeUnlocked", -4);
  engine::Prefs::SetInt("MultiplayerUnlocked", 0);
  // The scene is loaded by hand here, so the economy already exists and can be given bad choices
  // before the next frames let the menu read them.
  engine_->LoadScene(game::kMenuScene);
  game::GameEconomy* eco = game::EconomyManager::instance->Game_Eco.get();
  eco->userstats.user_Current_Vehicle = 77;
  eco->userstats.user_Current_Character = -3;
  Frames(2);
  MainMenuController* mm = MainMenuController::instance;
  EXPECT_EQ(mm->LevelsUnlocked, 30);
  EXPECT_EQ(mm->LevelsUnlockedChallangeMode, 1);
  EXPECT_EQ(mm->LevelsUnlockedMultiplayereMode, 1);
  // Item ids count from 1, so 77 is brought down to the number of vehicles, which is the last one,
  // and -3 is raised to 1.
  EXPECT_EQ(mm->currentItemId, static_cast<int>(eco->vehicles.size()));
  EXPECT_EQ(mm->CharactercurrentItemId, 1);
  EXPECT_TRUE(On(mm->characterobjects.front()));
  mm->SelectModeButton(0);
  Seconds(0.7f);
  EXPECT_TRUE(On(mm->LSPanel));
}

TEST_F(MainMenuControllerTest, CareerPathsRaceTheCareerWhateverSetWasVisitedBefore) {
  // Holds a pointer to a controller method, so one loop can take each way into the career.
  struct Path {
    const char* name;
    void (MainMenuController::*go)();
  };
  const Path paths[] = {{"VSToLS", &MainMenuController::VehicleSelection_To_LevelSelection},
                        {"CSToLS", &MainMenuController::CharacterSelection_To_LevelSelection},
                        {"StartMission", &MainMenuController::StartMission}};
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    MainMenuController* mm = LoadMenu();
    Seconds(0.5f);
    // Stands for an earlier visit to the multiplayer set, which every one of these paths has to
    // undo.
    MainMenuController::modeType = 2;
    (mm->*p.go)();
    Seconds(0.7f);
    EXPECT_EQ(MainMenuController::modeType, 0);
  }
  // A locked mode pressed first leaves the set alone.
  MainMenuController* mm = LoadMenu();
  // The career counter was never raised in this test, so mode 1 is locked and the press may not
  // change the set.
  mm->SelectModeButton(1);
  EXPECT_EQ(MainMenuController::modeType, 0);
}

TEST_F(MainMenuControllerTest, TheEnergyBarStartsFullAndItsTimerEmpty) {
  MainMenuController* mm = LoadMenu();
  Frames(3);
  EXPECT_FLOAT_EQ(mm->energybarFill->fillAmount(), 1.0f);
  EXPECT_EQ(mm->energyRefillTimeLeftText->text, "");
  struct Case {
    int units;
    double towardsNext;
    const char* text;
  };
  // A unit takes 1200 seconds, and the text shows what is left of them: 1200 - 1135 = 65 gives
  // 01:05. The half second left after 1199.5 is rounded up to 00:01. With 8 units the bar is full
  // and no time is shown.
  const Case cases[] = {
      {3, 1135.0, "01:05"}, {0, 0.0, "20:00"}, {8, 500.0, ""}, {7, 1199.5, "00:01"}};
  for (const Case& c : cases)
    EXPECT_EQ(MainMenuController::EnergyTimeText(c.units, c.towardsNext), c.text);
}

TEST_F(MainMenuControllerTest, RewardedVideosKnowWhatTheyPayBeforeTheyAreShown) {
  MainMenuController* mm = LoadMenu();
  game::AdsManager* ads = game::AdsManager::Instance;
  ASSERT_NE(ads, nullptr);
  ads->Initialize(true);
  admob->rewardedReady = true;
  mm->GetFreeCoins();
  EXPECT_EQ(admob->Count("ShowRewarded"), 1);
  // The kind of reward has to be known while the video is being shown, since the completion
  // reported below does not name one.
  EXPECT_EQ(ads->rewardedVideoType, game::AdsManager::RewardedVideoType::AllCoins2x);
  EXPECT_FALSE(On(mm->videoNotAvailable));
  admob->Complete(game::AdResult::Finished);
  admob->rewardedReady = false;
  engineAds->rewardedReady = false;
  // Cleared so that a DailyReward found afterwards could only come from the claim that follows,
  // which has no video ready on either network.
  ads->rewardedVideoType = game::AdsManager::RewardedVideoType::None;
  mm->ClaimDailyReward2x();
  Seconds(1.0f);
  EXPECT_NE(ads->rewardedVideoType, game::AdsManager::RewardedVideoType::DailyReward);
  EXPECT_TRUE(On(mm->videoNotAvailable));
  // The balance is taken just before the grant, so what the finished video paid earlier does not
  // enter the sum.
  const int coins = game::EconomyManager::instance->Game_Eco->userstats.User_Coins();
  mm->GiveReward_AllCoins2x();
  EXPECT_EQ(game::EconomyManager::instance->Game_Eco->userstats.User_Coins(), coins + 2000);
  EXPECT_EQ(mm->softCurrencyText.front()->text, std::to_string(coins + 2000));
}

// AUTO is no level of its own: saving it asks the window's loop for a measurement and
// keeps the stored level until the measurement picks one.
TEST_F(MainMenuControllerTest, SavingAutoAsksForAMeasurementAndKeepsTheStoredLevel) {
  engine::Prefs::SetInt("Graphics", 2);
  MainMenuController* mm = LoadMenu();
  // The function hands out a shared flag by reference, so it is lowered before the test and again
  // at the end to keep a request from leaking into other tests.
  game::QualityMeasureRequested() = false;
  mm->ShowSettings();
  mm->SelectGraphicsSetting(game::kAutoQuality);
  ASSERT_EQ(mm->graphicsLevelButtons.size(), 4u);
  // The button at index 3 is the one for AUTO, and choosing it must unmark the three fixed levels.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(On(mm->graphicsLevelButtons[i]), i == 3);
  mm->SaveSettings();
  EXPECT_TRUE(game::QualityMeasureRequested());
  // The previous level stays in force everywhere, in the key, in the controller and in the engine,
  // with the frame height of 900 that belongs to level 2.
  EXPECT_EQ(engine::Prefs::GetInt("Graphics", -1), 2);
  EXPECT_EQ(mm->graphicsQuality, 2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(engine::Screen::renderHeight(), 900);
  game::QualityMeasureRequested() = false;
}

TEST_F(MainMenuControllerTest, AQualityFixedForTheRunKeepsItsFrameHeightThroughTheMenu) {
  // Level 2 would normally mean a height of 900, so 576 surviving the load shows that the stored
  // level was not applied to it.
  engine::Prefs::SetInt("Graphics", 2);
  engine::Screen::SetRenderHeight(576);  // what --quality 0 started the run with
  // Must be set before the menu loads, because loading would otherwise apply the stored level. It
  // is static, hence the reset at the end.
  MainMenuController::qualityFixedForRun = true;
  MainMenuController* mm = LoadMenu();
  EXPECT_EQ(engine::Screen::renderHeight(), 576);
  mm->ShowSettings();
  mm->SelectGraphicsSetting(1);
  mm->SaveSettings();
  EXPECT_EQ(engine::Screen::renderHeight(), 576);
  EXPECT_EQ(engine::Prefs::GetInt("Graphics", -1), 1) << "the choice is still stored";
  MainMenuController::qualityFixedForRun = false;
}

TEST_F(MainMenuControllerTest, SettingsApplyOnSaveAndComeBackOnDiscard) {
  MainMenuController* mm = LoadMenu();
  // Indexed by quality level: 0, 1 and 2 render at 576, 720 and 900.
  const int heights[] = {576, 720, 900};
  for (int level = 0; level < 3; ++level) {
    mm->ShowSettings();
    mm->SelectGraphicsSetting(level);
    mm->SaveSettings();
    // Lets the window finish closing, which the check of settingsPanel and the next ShowSettings
    // both depend on.
    Seconds(1.0f);
    EXPECT_EQ(engine::Screen::renderHeight(), heights[level]);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), level);
    EXPECT_EQ(engine::Prefs::GetInt("Graphics", -1), level);
    EXPECT_FALSE(engine::Screen::fullScreen()) << "the window keeps its mode";
    EXPECT_FALSE(On(mm->settingsPanel));
  }
  mm->ShowSettings();
  mm->SelectGraphicsSetting(0);
  mm->ToggleMusicSetting();
  mm->DiscardSettings();
  // The last round of the loop saved level 2, so that is what the discarded choice of 0 falls back
  // to.
  EXPECT_EQ(mm->graphicsQuality, 2);
  EXPECT_TRUE(mm->music);
  EXPECT_EQ(engine::Prefs::GetString("Music", ""), "True");
  EXPECT_EQ(engine::Screen::renderHeight(), 900);
  // The discard turned music on again, so this toggle switches it off, and this time it is saved.
  mm->ToggleMusicSetting();
  mm->ToggleInvertYAxisSetting();
  mm->SaveSettings();
  EXPECT_EQ(engine::Prefs::GetString("Music", ""), "False");
  EXPECT_FALSE(mm->musicAudioSource->IsEnabled());
  EXPECT_FALSE(mm->GamaBgAudioSource->IsEnabled());
  // The inverted axis is stored as a factor of -1 rather than as a yes or no.
  EXPECT_EQ(engine::Prefs::GetInt("YAxisInvertMultiplier", 0), -1);
}

// Values that cannot be used are replaced and written back: quality 7 becomes 2 and "maybe"
// becomes "True", in the controller as well as in Prefs.
TEST_F(MainMenuControllerTest, StoredSettingsOutsideTheirValuesAreReadSafely) {
  engine::Prefs::SetInt("Graphics", 7);
  engine::Prefs::SetString("Music", "maybe");
  MainMenuController* mm = LoadMenu();
  EXPECT_EQ(mm->graphicsQuality, 2);
  EXPECT_EQ(engine::Prefs::GetInt("Graphics", -1), 2);
  EXPECT_TRUE(mm->music);
  EXPECT_EQ(engine::Prefs::GetString("Music", ""), "True");
}

struct ConsentCase {
  const char* name;
  int showConsent;  // stored before the start
  int setConsent;
  void (game::ConsentScript::*answer)();  // null: no answer given
  bool dialogAfter;
  int showConsentAfter;
  bool npa;  // the ad requests carry "npa" = "1"
};

TEST_F(MainMenuControllerTest, TheConsentAnswerDecidesEveryAdRequest) {
  const ConsentCase cases[] = {
      {"first start", 0, 0, nullptr, true, 0, true},
      {"yes", 0, 0, &game::ConsentScript::Yes, false, 1, false},
      {"no", 0, 0, &game::ConsentScript::No, false, 1, true},
      {"decline", 0, 0, &game::ConsentScript::Decline, false, 0, true},
      {"privacy", 0, 0, &game::ConsentScript::openPrivacyPolicy, true, 1, true},
      {"stored yes", 1, 1, nullptr, false, 1, false},
      {"stored no", 1, 0, nullptr, false, 1, true},
  };
  for (const ConsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The question belongs to the application's start, as the splash does.
    game::ConsentScript::startedThisRun = false;
    // These flags are static and would stay set after the first row, so without the reset later
    // rows would not count as a new start.
    game::loading::splashShownOnce = false;
    game::AdsManager::userConsent = false;
    admob->requests.clear();
    admob->calls.clear();
    engine::Prefs::SetInt("showConsent", c.showConsent);
    engine::Prefs::SetInt("setConsent", c.setConsent);
    // A row that leaves the dialog open ends with time stopped, and the next row must not begin
    // that way.
    engine::Time::SetTimeScale(1.0f);
    LoadMenu();
    auto* consent = engine::FindObjectOfType<game::ConsentScript>();
    ASSERT_NE(consent, nullptr);
    if (c.showConsent == 0) {
      EXPECT_TRUE(On(consent->dialog));
      // Game time stands still while the question is open, and no network is started before it is
      // answered.
      EXPECT_EQ(engine::Time::timeScale(), 0.0f);
      EXPECT_EQ(admob->Count("Initialize "), 0) << "no ads before an answer";
    }
    if (c.answer) (consent->*c.answer)();
    EXPECT_EQ(On(consent->dialog), c.dialogAfter);
    EXPECT_EQ(engine::Time::timeScale(), c.dialogAfter ? 0.0f : 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("showConsent", -1), c.showConsentAfter);
    // The requests are checked once the dialog has gone. While it is still open no answer has been
    // settled, so rows that keep it skip this part.
    if (!c.dialogAfter) {
      ASSERT_FALSE(admob->requests.empty());
      // Consent is expressed by leaving the key out, so the check is for its presence in every
      // request recorded, not just the first.
      for (const auto& r : admob->requests) EXPECT_EQ(r.extras.count("npa") == 1, c.npa);
    }
  }
}

TEST_F(MainMenuControllerTest, TheSplashWaitsForTheConsentAnswer) {
  // Both start flags are cleared, so the splash and the question appear together as on a first
  // launch.
  game::loading::splashShownOnce = false;
  game::ConsentScript::startedThisRun = false;
  engine::Prefs::SetInt("showConsent", 0);
  LoadMenu();
  // Searches see active objects only: the main menu shows once its root is on.
  auto menuShows = [this] { return engine_->Find("MMPanel") != nullptr; };
  // Longer than the splash lasts by itself, so a splash that ignored the open question would have
  // given way to the menu by now.
  Seconds(6.0f);
  auto* consent = engine::FindObjectOfType<game::ConsentScript>();
  ASSERT_NE(consent, nullptr);
  EXPECT_FALSE(menuShows()) << "no menu before the answer";
  consent->Yes();
  // The two waits bracket the splash, counted from the answer: still there after 3.5 seconds and
  // gone after 4.5.
  Seconds(3.5f);
  EXPECT_FALSE(menuShows()) << "the splash shows for about four seconds";
  Seconds(1.0f);
  EXPECT_TRUE(menuShows());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
