#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/services/AdNetwork.h"

namespace game {

// The one place the game shows advertising through: interstitials, banners and
// rewarded videos at designer-set placements, each naming its networks in turn
// and a fallback. Remembers which reward a running video is for and, when the
// video was watched to the end, calls the requester's reward operation.
class AdsManager final : public engine::Behaviour {
  FLUME_COMPONENT(AdsManager)
 public:
  struct AdPlaceholder {
    enum class AdScene {
      Mainmenu,
      Loading1,
      Loading2,
      Pause,
      Complete,
      Fail,
      Rewarded,
      AppExit,
      SelectionScene
    };
    enum class InterstitialAdNetwork { None, Admob, Ironsource, EngineAds, Applovin };
    enum class RewardedAdNetwork { None, Admob, EngineAds, Ironsource, Applovin };
    enum class BannerAdNetwork { None, Admob };
    enum class BigBannerAdNetwork { None, Admob };

    AdScene adScene = AdScene::Mainmenu;
    std::vector<InterstitialAdNetwork> interstitialAds;
    InterstitialAdNetwork interstitialFailAd = InterstitialAdNetwork::None;
    int interstitialAdCallIndex = 0;
    std::vector<RewardedAdNetwork> rewardedAds;
    RewardedAdNetwork rewardedFailAd = RewardedAdNetwork::None;
    int rewardedAdCallIndex = 0;
    BannerAdNetwork bannerAd = BannerAdNetwork::None;
    BigBannerAdNetwork bigBannerAd = BigBannerAdNetwork::None;
  };
  enum class RewardedVideoType {
    None,
    Revive,
    Coins2x,
    AllCoins2x,
    DailyReward,
    FreeVehicle,
    FreeCharacter,
    FreeLevel,
    FreeCoins,
    FreeFuel,
    LevelCompleteMultiplyCoins
  };

  static inline engine::Ref<AdsManager> Instance;
  static inline bool userConsent = false;

  bool adfail = false;
  std::vector<AdPlaceholder> adPlaceholdersList;
  std::string AdmobAppId, AdmobInterstitialId, AdmobBannerId, AdmobBigBannerId,
      AdmobRewardedVideoId;
  std::string EngineAdsId;
  RewardedVideoType rewardedVideoType = RewardedVideoType::None;
  // What the requester of the running video grants once it was watched to the end.
  std::function<void()> rewardOperation;
  int levelNo = 0;

  // The two networks; the desktop installs local test ads, tests install recording fakes.
  static void SetNetworks(std::shared_ptr<AdNetwork> admob, std::shared_ptr<AdNetwork> engineAds);
  static AdNetwork* AdmobNetwork();
  static AdNetwork* EngineNetwork();

  // Names the reward the next rewarded video is for and how the requester grants it.
  // Set before the video is asked for: a video that finishes at once must know it.
  void RequestReward(RewardedVideoType type, std::function<void()> grant);

  void Initialize(bool usercon);
  void ShowInterstitial(int sceneIndex);
  bool ShowRewardedVideo(int sceneIndex);
  void ShowBanner(int sceneIndex);
  void ShowBigBanner(int sceneIndex);
  void HideBanner();
  void HideBigBanner();
  void RewardedAdCompletedCallback();
  void AdCallbackhanler(AdResult result);

  void Awake() override;
  void OnDestroy() override;

 private:
  AdRequest createAdRequest() const;
  const AdPlaceholder* Placement(int sceneIndex) const;
  AdPlaceholder* Placement(int sceneIndex);
  void CallInterstitialAd(int sceneIndex, bool isFailCall);
  bool CallRewardedAd(int sceneIndex, bool isFailCall);
  void ShowAdmobInterstitial(int sceneIndex);
  void ShowEngineAd(int sceneIndex);
  bool ShowRewardedAdmob(int sceneIndex);
  bool ShowAdRewardedEngine(int sceneIndex);
  void InitializeEngineAd();
  void BeginFallback();
  engine::Routine waitToCallFail();
  static bool Online();
};

}  // namespace game
