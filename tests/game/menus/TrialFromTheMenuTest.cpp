/*
 * Takes free trials from the menu's TRY buttons through a rewarded video into a race, and checks
 * what the trial leaves behind. The tests press the button through onClick and then deliver the
 * video's result themselves with Complete, which is what stores the trial key. After that they run
 * game time until the race scene, index 1, is active. Trial keys and ad networks live outside the
 * fixture, so they are set up and cleared around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/menus/IngameTrials.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AdsManager.h"
#include "game/services/RecordingAdNetwork.h"
#include "tests/game/menus/MenuSceneFixture.h"

namespace {

using engine::Prefs;
using game::AdsManager;
using game::IngameTrials;
using game::MainMenuController;
namespace K = game::PrefKeys;

// The game's own menu and race scenes, with recording ad networks behind the
// shipped placements.
class TrialFromTheMenuTest : public testsupport::MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    // This handle is kept so a test can still switch rewardedReady and complete a video after the
    // manager has the network. The networks go in before the menu is loaded again, so the menu
    // under test starts with them.
    admob = std::make_shared<game::RecordingAdNetwork>();
    AdsManager::SetNetworks(admob, std::make_shared<game::RecordingAdNetwork>());
    mm = LoadMenu();
    ASSERT_NE(mm, nullptr);
    eco = game::EconomyManager::instance->Game_Eco.get();
    ASSERT_NE(eco, nullptr);
  }
  void TearDown() override {
    // Runs even when a test stopped at an ASSERT with its trial still pending, so neither the key
    // nor the networks reach the next test.
    AdsManager::SetNetworks(nullptr, nullptr);
    game::DeleteTrialKeys();
    MenuSceneTest::TearDown();
  }
  // The TRY button on the given object (a stage's or a level button's).
  static engine::Button* TryOn(engine::GameObject* holder) {
    // Null means the holder carries no trial, which the level test uses to tell an open level from
    // a locked one.
    auto* trials = holder->GetComponentInChildren<IngameTrials>(true);
    return trials ? trials->GetComponent<engine::Button>() : nullptr;
  }

  std::shared_ptr<game::RecordingAdNetwork> admob;
  MainMenuController* mm = nullptr;
  // Borrowed from the EconomyManager and read again after the race and the return to the menu, so
  // the test relies on the economy object outliving those scene loads.
  game::GameEconomy* eco = nullptr;
};

TEST_F(TrialFromTheMenuTest, AVehicleTrialRidesOneRaceAndPaysNothing) {
  const int coins = eco->userstats.user_Coins;
  const int saved = eco->userstats.user_Current_Vehicle;
  ASSERT_FALSE(eco->vehicles[2].Unlocked());
  // currentItemId counts from 1 while the vehicles array counts from 0: item 3 is vehicles[2], and
  // the trial key and the race's currentVehicle are both 2.
  mm->currentItemId = 3;  // browsing the third vehicle
  ASSERT_TRUE(mm->BuyInfoPanel);
  engine::Button* tryButton = TryOn(mm->BuyInfoPanel.get());
  ASSERT_NE(tryButton, nullptr);

  // Without a video: the notice, and no trial.
  tryButton->onClick.Invoke();
  EXPECT_TRUE(On(mm->videoNotAvailable));
  EXPECT_FALSE(game::IsTrialRace());

  admob->rewardedReady = true;
  tryButton->onClick.Invoke();
  EXPECT_EQ(AdsManager::Instance->rewardedVideoType, AdsManager::RewardedVideoType::FreeVehicle);
  // The press only asks for the video, with its reward type already noted. The trial is granted
  // when the result arrives here.
  admob->Complete(game::AdResult::Finished);
  EXPECT_EQ(Prefs::GetInt(K::TrialVehicle, -1), 2);
  EXPECT_TRUE(eco->vehicles[2].freeTrial);
  EXPECT_EQ(eco->userstats.user_Current_Vehicle, saved) << "nothing bought or equipped";
  EXPECT_FALSE(eco->vehicles[2].Unlocked());

  // The menu has gone on to the modes; the race rides the trial vehicle.
  Seconds(2.0f);
  EXPECT_TRUE(On(mm->ModesPanel));
  mm->StartMission_FromLevelSelection(1);
  Seconds(3.0f);
  ASSERT_EQ(engine_->ActiveSceneIndex(), 1);
  game::GameManager* gm = game::GameManager::instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->currentVehicle, 2);
  Seconds(5.0f);  // past the countdown

  // A crash ends it: no revive offer, the notice two seconds later, the keys gone.
  game::PlayerMove::crash = true;
  Seconds(3.0f);
  game::UIController* ui = game::UIController::instance;
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(On(ui->TrialCompletedPanel));
  EXPECT_FALSE(On(ui->goToCheckpoint_RewardedVideoPanel));
  EXPECT_FALSE(game::IsTrialRace());
  EXPECT_EQ(eco->userstats.user_Coins, coins);

  ui->LoadMainMenu();
  Seconds(3.0f);
  ASSERT_EQ(engine_->ActiveSceneIndex(), 0);
  // The vehicle's trial mark is checked only now, back in the menu, whereas the trial keys were
  // already gone at the crash.
  EXPECT_FALSE(eco->vehicles[2].freeTrial);
  EXPECT_EQ(eco->userstats.user_Current_Vehicle, saved);
  EXPECT_EQ(eco->userstats.user_Coins, coins);
}

TEST_F(TrialFromTheMenuTest, ALockedLevelsTryButtonRacesThatLevelOnce) {
  mm->LevelsInstantSimple();  // the career row as its screen shows it
  ASSERT_GE(mm->levels.size(), 5u);
  // The row counts from 0, so levels[4] is level 5, the number that levelNo, the trial key and
  // currentLevel hold. The size check above keeps the index in range.
  engine::Button* tryButton = TryOn(mm->levels[4]->gameObject());
  ASSERT_NE(tryButton, nullptr) << "level 5 is locked and carries a TRY button";
  EXPECT_EQ(TryOn(mm->levels[0]->gameObject()), nullptr) << "level 1 is open";
  admob->rewardedReady = true;
  tryButton->onClick.Invoke();
  EXPECT_EQ(AdsManager::Instance->rewardedVideoType, AdsManager::RewardedVideoType::FreeLevel);
  EXPECT_EQ(AdsManager::Instance->levelNo, 5);
  admob->Complete(game::AdResult::Finished);
  EXPECT_EQ(Prefs::GetInt(K::TrialLevel, 0), 5);

  Seconds(3.0f);
  ASSERT_EQ(engine_->ActiveSceneIndex(), 1);
  ASSERT_NE(game::GameManager::instance, nullptr);
  EXPECT_EQ(game::GameManager::instance->currentLevel, 5);
  // Ends the trial directly, without riding the level.
  game::UIController::instance->TrialCompleted();
  Seconds(3.0f);
  EXPECT_FALSE(game::IsTrialRace());
  // With a default of 1, this passes if the key is missing or still 1. It fails if racing level 5
  // opened any level.
  EXPECT_EQ(Prefs::GetInt(K::LevelsUnlocked, 1), 1);
}

}  // namespace
