/*
 * Chooses an ad network for each placement, shows its ad, and falls back to a second choice when
 * the first has nothing ready. The public show methods read the placement, the Call methods pick
 * the network, and the per-network methods either show the ad or start the fallback, which goes
 * back through the Call method once. The flag adfail is shared by interstitials and rewarded
 * videos and stops that loop. A reward is registered with RequestReward before its video is asked
 * for, and is paid out in RewardedAdCompletedCallback.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/progress/PrefKeys.h"

namespace game {

namespace {
struct Networks {
  std::shared_ptr<AdNetwork> admob;
  std::shared_ptr<AdNetwork> engineAds;
};
// The networks live in a function-local static, not in the component, so they can be installed
// before an AdsManager exists and outlast the one that is destroyed.
Networks& Installed() {
  static Networks n;
  return n;
}
}  // namespace

void AdsManager::SetNetworks(std::shared_ptr<AdNetwork> admob,
                             std::shared_ptr<AdNetwork> engineAds) {
  Installed() = {std::move(admob), std::move(engineAds)};
}
AdNetwork* AdsManager::AdmobNetwork() { return Installed().admob.get(); }
AdNetwork* AdsManager::EngineNetwork() { return Installed().engineAds.get(); }

bool AdsManager::Online() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void AdsManager::Awake() {
  if (Instance && Instance != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

// Clears the shared reference only if it is this object's own, so removing a duplicate in Awake
// leaves the first manager registered.
void AdsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Built anew for each request, so a changed consent takes effect from the next request on.
AdRequest AdsManager::createAdRequest() const {
  AdRequest r;
  if (userConsent)
    r.extras["color_bg"] = "9B30FF";
  else
    r.extras["npa"] = "1";
  return r;
}

void AdsManager::Initialize(bool usercon) {
  // The answer counts even offline: every later request must honour a refusal.
  userConsent = usercon;
  if (!Online()) return;
  engine::Log(std::string("FromAds") + (usercon ? "True" : "False"));
  InitializeEngineAd();
  if (AdNetwork* admob = AdmobNetwork()) {
    admob->Initialize(AdmobAppId);
    admob->RequestInterstitial(createAdRequest());
    admob->RequestBigBanner(createAdRequest());
    admob->RequestRewarded(createAdRequest());
  }
}

// The IsInitialized check makes repeated calls harmless; the fallback paths call this again as a
// retry when no ad was ready.
void AdsManager::InitializeEngineAd() {
  AdNetwork* engineAds = EngineNetwork();
  if (engineAds && !engineAds->IsInitialized()) engineAds->Initialize(EngineAdsId);
}

const AdsManager::AdPlaceholder* AdsManager::Placement(int i) const {
  if (i < 0 || i >= static_cast<int>(adPlaceholdersList.size())) {
    engine::LogError("Ads: no placement " + std::to_string(i));
    return nullptr;
  }
  return &adPlaceholdersList[static_cast<std::size_t>(i)];
}
AdsManager::AdPlaceholder* AdsManager::Placement(int i) {
  // Casting const away is sound here because this overload runs on a non-const object, so the list
  // element itself is not const.
  return const_cast<AdPlaceholder*>(static_cast<const AdsManager*>(this)->Placement(i));
}

// Must run before the fallback call: if both networks have nothing ready and the flag were still
// false, each miss would start another fallback without end. The flag is cleared by a successful
// show or by the coroutine half a second later.
void AdsManager::BeginFallback() {
  adfail = true;
  StartCoroutine("waitToCallFail", waitToCallFail());
}

engine::Routine AdsManager::waitToCallFail() {
  co_await engine::WaitForSeconds{0.5f};
  adfail = false;
}

// ---------------------------------------------------------------- interstitials

void AdsManager::ShowInterstitial(int sceneIndex) {
  AdPlaceholder* p = Placement(sceneIndex);
  if (!Online() || !p || p->interstitialAds.empty()) return;
  CallInterstitialAd(sceneIndex, false);
  // Moves to the next network even if nothing was shown. With two entries the index runs 0, 1, 0,
  // so successive calls alternate between them.
  p->interstitialAdCallIndex =
      (p->interstitialAdCallIndex + 1) % static_cast<int>(p->interstitialAds.size());
}

// The list must not be empty, since its size is the divisor below; ShowInterstitial checks that
// first. A fail call ignores the list and takes the placement's fallback network. Values other
// than Admob and EngineAds show nothing.
void AdsManager::CallInterstitialAd(int sceneIndex, bool isFailCall) {
  const AdPlaceholder* p = Placement(sceneIndex);
  if (!p) return;
  const auto index =
      static_cast<std::size_t>(p->interstitialAdCallIndex) % p->interstitialAds.size();
  const auto network = isFailCall ? p->interstitialFailAd : p->interstitialAds[index];
  if (network == AdPlaceholder::InterstitialAdNetwork::Admob) ShowAdmobInterstitial(sceneIndex);
  if (network == AdPlaceholder::InterstitialAdNetwork::EngineAds) ShowEngineAd(sceneIndex);
}

void AdsManager::ShowAdmobInterstitial(int sceneIndex) {
  AdNetwork* admob = AdmobNetwork();
  if (admob && admob->InterstitialReady()) {
    admob->ShowInterstitial();
    adfail = false;
    return;
  }
  // With the flag set, a fallback is already under way or began less than half a second ago, so
  // this miss ends the attempt.
  if (adfail) return;
  BeginFallback();
  // Asks for a new ad now so that a later call may find one ready; the current call goes on to the
  // fallback.
  if (admob) admob->RequestInterstitial(createAdRequest());
  CallInterstitialAd(sceneIndex, true);
}

void AdsManager::ShowEngineAd(int sceneIndex) {
  AdNetwork* engineAds = EngineNetwork();
  if (engineAds && engineAds->InterstitialReady()) {
    engineAds->ShowInterstitial();
    adfail = false;
    return;
  }
  if (adfail) return;
  BeginFallback();
  InitializeEngineAd();
  CallInterstitialAd(sceneIndex, true);
}

// ---------------------------------------------------------------- rewarded videos

bool AdsManager::ShowRewardedVideo(int sceneIndex) {
  AdPlaceholder* p = Placement(sceneIndex);
  if (!p || p->rewardedAds.empty()) return false;
  const bool result = CallRewardedAd(sceneIndex, false);
  p->rewardedAdCallIndex = (p->rewardedAdCallIndex + 1) % static_cast<int>(p->rewardedAds.size());
  return result;
}

bool AdsManager::CallRewardedAd(int sceneIndex, bool isFailCall) {
  const AdPlaceholder* p = Placement(sceneIndex);
  if (!p) return false;
  const auto index = static_cast<std::size_t>(p->rewardedAdCallIndex) % p->rewardedAds.size();
  const auto network = isFailCall ? p->rewardedFailAd : p->rewardedAds[index];
  if (network == AdPlaceholder::RewardedAdNetwork::Admob) return ShowRewardedAdmob(sceneIndex);
  if (network == AdPlaceholder::RewardedAdNetwork::EngineAds)
    return ShowAdRewardedEngine(sceneIndex);
  return false;
}

bool AdsManager::ShowRewardedAdmob(int sceneIndex) {
  if (!Online()) return false;
  AdNetwork* admob = AdmobNetwork();
  if (admob && admob->RewardedReady()) {
    // The callback may come after this manager is gone, so it holds a Ref and tests it before use,
    // where a plain this could dangle.
    engine::Ref<AdsManager> self = this;
    admob->ShowRewarded([self](AdResult r) {
      if (!self || r != AdResult::Finished) return;
      self->RewardedAdCompletedCallback();
      engine::Log("HandleRewardBasedVideoRewarded event received for 1 Reward");
    });
    adfail = false;
    return true;
  }
  if (adfail) return false;
  BeginFallback();
  if (admob) admob->RequestRewarded(createAdRequest());
  return CallRewardedAd(sceneIndex, true);
}

bool AdsManager::ShowAdRewardedEngine(int sceneIndex) {
  engine::Log("rewardedvideo");
  AdNetwork* engineAds = EngineNetwork();
  if (engineAds && engineAds->RewardedReady()) {
    engine::Ref<AdsManager> self = this;
    engineAds->ShowRewarded([self](AdResult r) {
      if (self) self->AdCallbackhanler(r);
    });
    adfail = false;
    return true;
  }
  if (adfail) return false;
  BeginFallback();
  InitializeEngineAd();
  return CallRewardedAd(sceneIndex, true);
}

// Only a finished video pays out. Skipped and Failed just log and leave the stored reward
// operation as it is.
void AdsManager::AdCallbackhanler(AdResult result) {
  switch (result) {
    case AdResult::Failed:
      engine::Log("Ad failed");
      break;
    case AdResult::Skipped:
      engine::Log("Ad Skipped");
      break;
    case AdResult::Finished:
      RewardedAdCompletedCallback();
      engine::Log("Ad Finished. Rewarding player...");
      break;
  }
}

// There is a single slot: a second request replaces the type and operation of the first.
void AdsManager::RequestReward(RewardedVideoType type, std::function<void()> grant) {
  rewardedVideoType = type;
  rewardOperation = std::move(grant);
}

void AdsManager::RewardedAdCompletedCallback() {
  engine::Log("Reward Given");
  if (engine::GameObject* debug = engine::Engine::Get().Find("DebugText"))
    if (auto* t = debug->GetComponent<engine::Text>()) t->text = "Reward Given";
  // A copy: the operation may ask for the next video, which the reset below then clears.
  const std::function<void()> grant = rewardOperation;
  // Without an operation, a named reward is only logged as not granted; None and Coins2x pass
  // without that message.
  if (grant)
    grant();
  else if (rewardedVideoType != RewardedVideoType::None &&
           rewardedVideoType != RewardedVideoType::Coins2x)
    engine::Log("Ads: no one in this scene grants reward " +
                std::to_string(static_cast<int>(rewardedVideoType)));
  rewardOperation = nullptr;
  rewardedVideoType = RewardedVideoType::None;
}

// ---------------------------------------------------------------- banners

void AdsManager::ShowBanner(int sceneIndex) {
  const AdPlaceholder* p = Placement(sceneIndex);
  if (!Online() || !p || p->bannerAd != AdPlaceholder::BannerAdNetwork::Admob) return;
  if (AdNetwork* admob = AdmobNetwork()) admob->ShowBanner(createAdRequest());
}

// Sends no request of its own, unlike ShowBanner: the big banner was requested in Initialize.
void AdsManager::ShowBigBanner(int sceneIndex) {
  const AdPlaceholder* p = Placement(sceneIndex);
  if (!Online() || !p || p->bigBannerAd != AdPlaceholder::BigBannerAdNetwork::Admob) return;
  if (AdNetwork* admob = AdmobNetwork()) admob->ShowBigBanner();
}

// Hides both banner kinds, while HideBigBanner leaves the small one on screen.
void AdsManager::HideBanner() {
  if (AdNetwork* admob = AdmobNetwork()) {
    admob->HideBanner();
    admob->HideBigBanner();
  }
}

void AdsManager::HideBigBanner() {
  if (AdNetwork* admob = AdmobNetwork()) admob->HideBigBanner();
}

}  // namespace game
