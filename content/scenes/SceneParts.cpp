#include "content/scenes/SceneParts.h"

#include "content/EconomyData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/progress/EconomyM.h"
#include "game/progress/EconomyManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ConsentScript.h"

namespace content {

void AddEconomyManager() {
  // Without the economy asset there is nothing to load into, and the save file
  // is better left alone than reset.
  std::string error;
  if (!LoadEconomyAsset(error)) {
    engine::LogError(error);
    return;
  }
  engine::GameObject* holder = engine::Engine::Get().CreateObject("EconomyManager");
  holder->AddComponent<game::EconomyManager>()->Game_Eco = EconomyAsset();
  holder->AddComponent<game::EconomyM>()->Game_Eco = EconomyAsset();
}

void AddConsent() {
  // Without a dialog of its own: a race opened straight from the command line
  // starts the ads with the stored answer and never asks.
  engine::Engine::Get().CreateObject("ConsentScript")->AddComponent<game::ConsentScript>();
}

void AddAnalyticsManager() {
  engine::Engine::Get().CreateObject("AnalyticsManager")->AddComponent<game::AnalyticsManager>();
}

}  // namespace content

namespace content {

void AddAdsManager() {
  using P = game::AdsManager::AdPlaceholder;
  auto* ads = engine::Engine::Get().CreateObject("AdsManager")->AddComponent<game::AdsManager>();
  // Placements 0..8 by screen; interstitials alternate between the two networks,
  // rewarded videos come from the first with the second as the fallback.
  for (int i = 0; i <= 8; ++i) {
    P p;
    p.adScene = static_cast<P::AdScene>(i);
    p.interstitialAds = {P::InterstitialAdNetwork::Admob, P::InterstitialAdNetwork::EngineAds};
    p.interstitialFailAd = P::InterstitialAdNetwork::EngineAds;
    p.rewardedAds = {P::RewardedAdNetwork::Admob};
    p.rewardedFailAd = P::RewardedAdNetwork::EngineAds;
    p.bannerAd = P::BannerAdNetwork::Admob;
    p.bigBannerAd = P::BigBannerAdNetwork::Admob;
    ads->adPlaceholdersList.push_back(p);
  }
}

}  // namespace content
