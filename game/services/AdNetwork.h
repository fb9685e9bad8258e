#pragma once

#include <functional>
#include <map>
#include <string>

namespace game {

// Extras sent with every ad request ("npa" = "1" without consent).
struct AdRequest {
  std::map<std::string, std::string> extras;
};

enum class AdResult { Finished, Skipped, Failed };

// One outside ad network as the orchestrator sees it. The phone build wraps the
// real SDKs in this; the desktop shows local, clearly labelled test ads; tests
// record what was asked.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void RequestInterstitial(const AdRequest& request) = 0;
  virtual bool InterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual void RequestRewarded(const AdRequest& request) = 0;
  virtual bool RewardedReady() const = 0;
  // `done` comes later, when the player has watched, skipped or the video failed.
  virtual void ShowRewarded(std::function<void(AdResult)> done) = 0;
  virtual void RequestBigBanner(const AdRequest& request) = 0;
  virtual void ShowBigBanner() = 0;
  virtual void HideBigBanner() = 0;
  virtual void ShowBanner(const AdRequest& request) = 0;
  virtual void HideBanner() = 0;
};

}  // namespace game
