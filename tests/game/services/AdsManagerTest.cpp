/*
 * Checks how AdsManager chooses between two ad networks, falls back when one is not ready, and
 * pays rewards. Both networks are recorders: they list the calls made to them and take their
 * readiness from flags. The fixture sets up placement 0 with networks and leaves placement 1 at
 * its defaults. Tests set the flags, ask the manager for an ad and count what reached each
 * network.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/services/AdsManager.h"
#include "game/services/RecordingAdNetwork.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::AdResult;
using game::AdsManager;
using P = AdsManager::AdPlaceholder;

class AdsManagerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    admob = std::make_shared<game::RecordingAdNetwork>();
    engineAds = std::make_shared<game::RecordingAdNetwork>();
    // Set before the manager is added, so it has its networks from the moment it starts.
    AdsManager::SetNetworks(admob, engineAds);
    ads = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    P p;
    p.interstitialAds = {P::InterstitialAdNetwork::Admob, P::InterstitialAdNetwork::EngineAds};
    p.interstitialFailAd = P::InterstitialAdNetwork::EngineAds;
    p.rewardedAds = {P::RewardedAdNetwork::Admob};
    p.rewardedFailAd = P::RewardedAdNetwork::EngineAds;
    p.bigBannerAd = P::BigBannerAdNetwork::Admob;
    ads->adPlaceholdersList = {p, P{}};
  }
  void TearDown() override {
    // The networks are held statically and would otherwise outlive this test.
    AdsManager::SetNetworks(nullptr, nullptr);
    EngineTest::TearDown();
  }
  std::shared_ptr<game::RecordingAdNetwork> admob, engineAds;
  AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, InterstitialsTakeTheNetworksInTurn) {
  admob->interstitialReady = engineAds->interstitialReady = true;
  for (int i = 0; i < 3; ++i) ads->ShowInterstitial(0);
  // Three shows go Admob, EngineAds, Admob, which gives the counts 2 and 1.
  EXPECT_EQ(admob->Count("ShowInterstitial"), 2);
  EXPECT_EQ(engineAds->Count("ShowInterstitial"), 1);
}

TEST_F(AdsManagerTest, RewardedFallbackGoesOneLevelDeepThenWaitsHalfASecond) {
  EXPECT_FALSE(ads->ShowRewardedVideo(1));  // a placement without rewarded networks
  EXPECT_TRUE(admob->calls.empty());

  engineAds->rewardedReady = true;
  EXPECT_TRUE(ads->ShowRewardedVideo(0));  // Admob not loaded: request it, show the fallback
  EXPECT_EQ(admob->Count("RequestRewarded"), 1);
  EXPECT_EQ(engineAds->Count("ShowRewarded"), 1);

  engineAds->rewardedReady = false;
  // 70 frames are about 0.58 s, longer than the half-second wait, so the next call is tried afresh
  // instead of being refused.
  Frames(70);
  EXPECT_FALSE(ads->ShowRewardedVideo(0));  // both unready: one fallback, then false
  EXPECT_FALSE(ads->ShowRewardedVideo(0));  // within 0.5 s: refused at once
  // One request comes from the first call for placement 0 and one from the first of the two
  // failing calls. The refused call adds none.
  EXPECT_EQ(admob->Count("RequestRewarded"), 2);
  Frames(70);
  EXPECT_FALSE(ads->adfail);
}

TEST_F(AdsManagerTest, RequestsCarryTheConsentExtra) {
  ads->Initialize(false);
  ASSERT_FALSE(admob->requests.empty());
  // The extra npa set to 1 asks AdMob for non-personalized ads, which is what Initialize(false)
  // must lead to.
  EXPECT_EQ(admob->requests.front().extras.at("npa"), "1");
  ads->Initialize(true);
  // The list still holds the earlier requests, so the newest one is read from the back.
  EXPECT_EQ(admob->requests.back().extras.at("color_bg"), "9B30FF");
  EXPECT_TRUE(Logged("FromAdsTrue"));
}

TEST_F(AdsManagerTest, OfflineShowsNothing) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  ads->Initialize(true);
  // Both kinds of ad are ready, so only the missing connection can hold them back. The empty call
  // list also shows that Initialize requested nothing from Admob.
  admob->interstitialReady = admob->rewardedReady = true;
  ads->ShowInterstitial(0);
  ads->ShowBigBanner(0);
  EXPECT_FALSE(ads->ShowRewardedVideo(0));
  EXPECT_TRUE(admob->calls.empty());
}

TEST_F(AdsManagerTest, OnlyAFinishedVideoCallsTheRequestersRewardOperationOnce) {
  admob->rewardedReady = true;
  int granted = 0;
  ads->RequestReward(AdsManager::RewardedVideoType::Revive, [&granted] { ++granted; });
  ASSERT_TRUE(ads->ShowRewardedVideo(0));
  // A skipped video leaves the request standing, so the next video can still pay it without a
  // second RequestReward.
  admob->Complete(AdResult::Skipped);
  EXPECT_FALSE(Logged("Reward Given"));
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(ads->rewardedVideoType, AdsManager::RewardedVideoType::Revive);
  ASSERT_TRUE(ads->ShowRewardedVideo(0));
  admob->Complete(AdResult::Finished);
  EXPECT_TRUE(Logged("Reward Given"));
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(ads->rewardedVideoType, AdsManager::RewardedVideoType::None);
  // The reward was paid: a further finished video that nobody asked for pays nothing.
  ASSERT_TRUE(ads->ShowRewardedVideo(0));
  admob->Complete(AdResult::Finished);
  EXPECT_EQ(granted, 1);
}

TEST_F(AdsManagerTest, SecondOrchestratorRemovesItself) {
  engine::GameObject::Create("Ads2")->AddComponent<AdsManager>();
  EXPECT_EQ(AdsManager::Instance, ads);
  // No frame runs in between, so the second manager has to be gone by the time AddComponent
  // returns.
  EXPECT_EQ(engine_->FindObjectsOfType<AdsManager>().size(), 1u);
}

}  // namespace
