/*
 * Stands in for an ad network by appending requests, shows and hides to calls in the order they
 * come; the readiness queries just return the public flags and leave no entry. Calls that carry an
 * AdRequest also store it in requests, so the two lists do not share indexes.
 */
#pragma once

#include <string>
#include <vector>

#include "game/services/AdNetwork.h"

namespace game {

// Keeps every call for tests; readiness is set by the test, and a shown
// rewarded video waits until the test finishes, skips or fails it.
class RecordingAdNetwork final : public AdNetwork {
 public:
  void Initialize(const std::string& appId) override {
    calls.push_back("Initialize " + appId);
    initialized = true;
  }
  bool IsInitialized() const override { return initialized; }
  void RequestInterstitial(const AdRequest& r) override { Record("RequestInterstitial", r); }
  bool InterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void RequestRewarded(const AdRequest& r) override { Record("RequestRewarded", r); }
  bool RewardedReady() const override { return rewardedReady; }
  void ShowRewarded(std::function<void(AdResult)> done) override {
    calls.push_back("ShowRewarded");
    // A second show before Complete replaces this callback, and the first one is not called.
    pending = std::move(done);
  }
  void RequestBigBanner(const AdRequest& r) override { Record("RequestBigBanner", r); }
  void ShowBigBanner() override { calls.push_back("ShowBigBanner"); }
  void HideBigBanner() override { calls.push_back("HideBigBanner"); }
  void ShowBanner(const AdRequest& r) override { Record("ShowBanner", r); }
  void HideBanner() override { calls.push_back("HideBanner"); }

  // Ends the video that is showing.
  void Complete(AdResult result) {
    // The callback leaves pending before it runs, so one that shows another video can store its
    // own callback without having it wiped here.
    auto done = std::move(pending);
    pending = nullptr;
    if (done) done(result);
  }
  // Matches whole entries: after Initialize("abc") the entry is "Initialize abc", so
  // Count("Initialize") gives 0.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  bool initialized = false;
  bool interstitialReady = false;
  bool rewardedReady = false;
  std::vector<std::string> calls;
  std::vector<AdRequest> requests;
  std::function<void(AdResult)> pending;

 private:
  void Record(const std::string& call, const AdRequest& r) {
    calls.push_back(call);
    requests.push_back(r);
  }
};

}  // namespace game
