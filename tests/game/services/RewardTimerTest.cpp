/*
 * Checks the popup that offers to multiply a level's coins for watching a video: its sums, its
 * payment, its countdown and the notice when no video is ready. EnableRewardPopup works out the
 * offer and opens the popup, ShowReward asks the ads manager for a video, and the recording
 * network's Complete stands in for the video's end, which triggers the payment. Balances are
 * compared with a starting 1000 coins. The ad networks are static, so they are installed before
 * the ads manager is created and removed in teardown.
 */
#include "game/services/RewardTimer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/race_ui/UIController.h"
#include "game/services/AdsManager.h"
#include "game/services/RecordingAdNetwork.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using game::AdResult;
using game::AdsManager;
using game::RewardTimer;

// The popup over a result panel, with the ads orchestrator on recording networks.
class RewardTimerTest : public progresstest::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    Start(progresstest::MakeCatalogue());
    eco_->userstats.User_Coins(1000);
    admob_ = std::make_shared<game::RecordingAdNetwork>();
    // The two networks get separate recorders, so the counts read from admob_ leave out calls made
    // to the other one.
    AdsManager::SetNetworks(admob_, std::make_shared<game::RecordingAdNetwork>());
    ads_ = engine_->CreateObject("Ads")->AddComponent<AdsManager>();
    AdsManager::AdPlaceholder p;
    p.rewardedAds = {AdsManager::AdPlaceholder::RewardedAdNetwork::Admob};
    p.bigBannerAd = AdsManager::AdPlaceholder::BigBannerAdNetwork::Admob;
    // Two equal placeholders, so either index leads to the same networks.
    ads_->adPlaceholdersList = {p, p};
    admob_->rewardedReady = true;

    engine::GameObject* holder = engine_->CreateObject("RewardTimer");
    timer_ = holder->AddComponent<RewardTimer>();
    // The popup's parts are wired up after the component is added and before the first frame runs.
    timer_->rewardPopup = engine_->CreateObject("Popup", holder->transform());
    timer_->rewardPopup->SetActive(false);
    auto text = [&](const char* name) {
      return engine_->CreateObject(name, holder->transform())->AddComponent<engine::Text>();
    };
    timer_->coinsText = text("Coins");
    timer_->coinsMultiplyerText = text("Multiplier");
    timer_->timerText = text("Timer");
    timer_->congrtasPanel = engine_->CreateObject("Congrats", holder->transform());
    timer_->congrtasPanel->SetActive(false);
    timer_->congratsText = text("CongratsText");
    Frames(1);
  }
  void TearDown() override {
    AdsManager::SetNetworks(nullptr, nullptr);
    ProgressTest::TearDown();
  }
  int Coins() const { return eco_->userstats.User_Coins(); }

  std::shared_ptr<game::RecordingAdNetwork> admob_;
  AdsManager* ads_ = nullptr;
  RewardTimer* timer_ = nullptr;
};

TEST_F(RewardTimerTest, TheMultiplierGrowsWithTheLevel) {
  struct Case {
    int level;
    int multiplier;
  };
  // Each multiplier covers ten levels: 1 to 10 give 2, 11 to 20 give 3, 21 to 30 give 4. Levels
  // outside that, 31 and 0 here, fall back to the second argument, 7.
  const Case cases[] = {{1, 2}, {10, 2}, {11, 3}, {20, 3}, {21, 4}, {30, 4}, {31, 7}, {0, 7}};
  for (const Case& c : cases)
    EXPECT_EQ(RewardTimer::MultiplierFor(c.level, 7), c.multiplier) << c.level;
}

TEST_F(RewardTimerTest, AWatchedVideoPaysTheExtraCoinsOnce) {
  EXPECT_EQ(RewardTimer::instance, timer_);
  // Level 12 multiplies by 3, so the popup shows 150 * 3 = 450. Only the extra 450 - 150 = 300 is
  // to be paid, which takes the balance from 1000 to 1300, while the congratulation names the full
  // 450.
  timer_->EnableRewardPopup(150.0f, 12);
  EXPECT_TRUE(timer_->rewardPopup->ActiveSelf());
  EXPECT_EQ(timer_->coinsMultiplyerText->text, "X3");
  EXPECT_EQ(timer_->coinsText->text, "450\nCOINS");
  EXPECT_FLOAT_EQ(timer_->coinsGive, 300.0f);
  EXPECT_EQ(admob_->Count("HideBanner"), 1);

  timer_->ShowReward();
  EXPECT_EQ(admob_->Count("ShowRewarded"), 1);
  admob_->Complete(AdResult::Finished);
  EXPECT_EQ(Coins(), 1300);
  EXPECT_FALSE(timer_->rewardPopup->ActiveSelf());
  EXPECT_TRUE(timer_->congrtasPanel->ActiveSelf());
  EXPECT_EQ(timer_->congratsText->text, "You just got 450 Coins");
  // The payment must also be in the save document, not just in memory.
  EXPECT_EQ(Stat(SaveDocument(), "Coins"), "1300");

  // A second finished video for the same popup pays nothing.
  timer_->ShowReward();
  admob_->Complete(AdResult::Finished);
  // Calling the payment directly must not pay again either, so the guard cannot sit in the video
  // path alone.
  timer_->GiveRewardOnComplete();
  EXPECT_EQ(Coins(), 1300);
}

TEST_F(RewardTimerTest, NothingOpensForNoCoinsAndNothingIsEverTakenAway) {
  timer_->EnableRewardPopup(0.0f, 5);
  EXPECT_FALSE(timer_->rewardPopup->ActiveSelf());
  timer_->EnableRewardPopup(-40.0f, 5);
  EXPECT_FALSE(timer_->rewardPopup->ActiveSelf());
  // No offer was opened, so there is nothing to pay and the balance stays at 1000.
  timer_->GiveRewardOnComplete();
  EXPECT_EQ(Coins(), 1000);

  // A designer multiplier below 1 for a level past the table offers nothing extra.
  timer_->coinsMultipliyer = 0;
  timer_->EnableRewardPopup(200.0f, 45);
  EXPECT_FLOAT_EQ(timer_->coinsGive, 0.0f);
  timer_->GiveRewardOnComplete();
  EXPECT_EQ(Coins(), 1000);
}

TEST_F(RewardTimerTest, ThePopupClosesAfterItsCountdownInRealTime) {
  // Game time is stopped, so the countdown can only move on real time.
  engine::Time::SetTimeScale(0.0f);
  timer_->EnableRewardPopup(100.0f, 3);
  EXPECT_EQ(timer_->timerText->text, "5");
  Frames(1, 1.0f);
  // The short extra frame carries the clock just past the full second, to 1.01, before the text is
  // read. The same is done after the fifth second below.
  Frames(1, 0.01f);
  EXPECT_EQ(timer_->timerText->text, "4");
  EXPECT_TRUE(timer_->rewardPopup->ActiveSelf());
  Frames(4, 1.0f);
  Frames(1, 0.01f);
  EXPECT_EQ(timer_->timerText->text, "0");
  EXPECT_FALSE(timer_->rewardPopup->ActiveSelf());
  // Closing by timeout brings up the big banner once.
  EXPECT_EQ(admob_->Count("ShowBigBanner"), 1);
  engine::Time::SetTimeScale(1.0f);

  // The video the player asked for before it closed still pays when it ends.
  timer_->ShowReward();
  admob_->Complete(AdResult::Finished);
  EXPECT_EQ(Coins(), 1100);
}

TEST_F(RewardTimerTest, NoVideoShowsTheRaceNotice) {
  engine::GameObject* hud = engine_->CreateObject("Hud");
  // The object stays inactive until the controller's notice panel is assigned, so the controller
  // does not start without it.
  hud->SetActive(false);
  auto* ui = hud->AddComponent<game::UIController>();
  ui->videoNotAvailable = engine_->CreateObject("NoVideo", hud->transform());
  ui->videoNotAvailable->SetActive(false);
  hud->SetActive(true);
  admob_->rewardedReady = false;
  timer_->EnableRewardPopup(100.0f, 3);
  timer_->ShowReward();
  EXPECT_TRUE(ui->videoNotAvailable->ActiveSelf());
  // The kind of reward is recorded even though no video could be shown.
  EXPECT_EQ(ads_->rewardedVideoType, AdsManager::RewardedVideoType::LevelCompleteMultiplyCoins);
  EXPECT_EQ(Coins(), 1000);
}

}  // namespace
