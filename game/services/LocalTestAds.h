#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/services/AdNetwork.h"

namespace game {

// The desktop's ad network: clearly labelled local test ads drawn over the game.
// A rewarded test video offers "Watch to the end" and "Skip"; an interstitial a
// "Close" button; banners are labelled boxes. Nothing leaves the machine.
class LocalTestAds final : public AdNetwork {
 public:
  // `label` names the network on the test ads ("Admob", "EngineAds"). An
  // interstitial network keeps one ad loaded per request; the engine-style
  // network (`alwaysReady`) is ready whenever it is initialised.
  LocalTestAds(std::string label, bool alwaysReady);

  void Initialize(const std::string& appId) override;
  bool IsInitialized() const override { return initialized_; }
  void RequestInterstitial(const AdRequest& request) override;
  bool InterstitialReady() const override;
  void ShowInterstitial() override;
  void RequestRewarded(const AdRequest& request) override;
  bool RewardedReady() const override;
  void ShowRewarded(std::function<void(AdResult)> done) override;
  void RequestBigBanner(const AdRequest& request) override;
  void ShowBigBanner() override;
  void HideBigBanner() override;
  void ShowBanner(const AdRequest& request) override;
  void HideBanner() override;

 private:
  engine::GameObject* Overlay(const std::string& title, int sortingOrder);
  engine::GameObject* Box(const std::string& name, const std::string& text, engine::Vec2 anchor,
                          engine::Vec2 size);

  std::string label_;
  bool alwaysReady_;
  bool initialized_ = false;
  bool interstitialLoaded_ = false;
  bool rewardedLoaded_ = false;
  bool bigBannerLoaded_ = false;
  engine::Ref<engine::GameObject> bigBanner_;
  engine::Ref<engine::GameObject> banner_;
};

}  // namespace game
