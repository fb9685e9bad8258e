/*
 * Runs the coin offer after a race. EnableRewardPopup works out the extra coins, opens the popup
 * and starts the countdown; the countdown's end and CloseOffer both close it through HideOffer.
 * ShowReward asks for a rewarded video whose callback leads to GiveRewardOnComplete, which adds
 * the extra coins to the player's balance. The flag rewardPending_ links opening and payout.
 */
#include "game/services/RewardTimer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/events/RaceEvents.h"
#include "game/progress/EconomyManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/FullScreenAdCover.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

void Write(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (t) t->text = text;
}

// A float as the player reads it: "450", "12.5".
std::string ShownFloat(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

void RewardTimer::Start() { instance = this; }

void RewardTimer::OnDestroy() {
  // Another timer may have taken over instance in its own Start; that one must stay.
  if (instance == this) instance = nullptr;
}

int RewardTimer::MultiplierFor(int level, int fallback) {
  if (level >= 1 && level <= 10) return 2;
  if (level >= 11 && level <= 20) return 3;
  if (level >= 21 && level <= 30) return 4;
  return fallback;
}

void RewardTimer::EnableRewardPopup(float totalcoins, int level) {
  engine::Log("EnableRewardPopup Worked");
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // amounts.
  if (!(totalcoins > 0.0f)) return;
  coinsGot = totalcoins;
  Show(rewardPopup, true);
  // An earlier offer's countdown would otherwise go on lowering the same currCountdownValue and
  // close this popup early.
  StopCoroutine("TimerDec");
  StartCoroutine("TimerDec", TimerDec());
  coinsMultipliyer = MultiplierFor(level, coinsMultipliyer);
  if (AdsManager* ads = AdsManager::Instance) {
    ads->HideBanner();
    ads->HideBigBanner();
  }
  Write(coinsMultiplyerText, "X" + std::to_string(coinsMultipliyer));
  // The popup shows the full product, while coinsGive holds just the part above totalcoins: 450
  // coins at level 15 show 1350 and give 900.
  const float multiplied = totalcoins * static_cast<float>(coinsMultipliyer);
  // A designer multiplier of 1 or less offers nothing extra; it never takes coins away.
  coinsGive = std::max(multiplied - coinsGot, 0.0f);
  Write(coinsText, ShownFloat(multiplied) + "\nCOINS");
  rewardPending_ = true;
}

engine::Routine RewardTimer::TimerDec() {
  currCountdownValue = static_cast<float>(startTimer);
  while (currCountdownValue > 0.0f) {
    // The offer's seconds count only while the player can see it.
    if (FullScreenAdCover::AnyShowing())
      co_await engine::WaitUntil{[] { return !FullScreenAdCover::AnyShowing(); }};
    Write(timerText, ShownFloat(currCountdownValue));
    engine::Log("Countdown: " + ShownFloat(currCountdownValue));
    // Real seconds, so the countdown also runs while game time is stopped. With startTimer 5 the
    // text goes 5, 4, 3, 2, 1, then 0 as the offer closes.
    co_await engine::WaitForSecondsRealtime{1.0f};
    currCountdownValue -= 1.0f;
  }
  currCountdownValue = 0.0f;
  Write(timerText, ShownFloat(currCountdownValue));
  HideOffer();
}

void RewardTimer::CloseOffer() {
  StopCoroutine("TimerDec");
  HideOffer();
}

void RewardTimer::HideOffer() {
  // rewardPending_ stays set here, so a video started before the offer closed can still pay when
  // it finishes.
  Show(rewardPopup, false);
  if (AdsManager* ads = AdsManager::Instance) ads->ShowBigBanner(0);
}

void RewardTimer::ShowReward() {
  AdsManager* ads = AdsManager::Instance;
  // Without an ads manager the lambda is not run and started is false, which leads to the no-video
  // notice below.
  const bool started = ads && [ads] {
    ads->RequestReward(AdsManager::RewardedVideoType::LevelCompleteMultiplyCoins, [] {
      // Looked up when the video finishes rather than captured, because this timer may be gone by
      // then.
      if (auto* timer = engine::FindObjectOfType<RewardTimer>()) timer->GiveRewardOnComplete();
    });
    return ads->ShowRewardedVideo(1);
  }();
  if (started) {
    Analytics::Logger().LogEvent("MainMenuEvents", "LevelCompleteMultiplyCoins", "AdShown");
    return;
  }
  if (RaceEvents* hud = RaceEvents::Current()) hud->ShowNoVideoNotice(true);
  Analytics::Logger().LogEvent("MainMenuEvents", "LevelCompleteMultiplyCoins", "AdFailed");
}

void RewardTimer::GiveRewardOnComplete() {
  // One popup pays once, however many videos finish for it.
  if (!rewardPending_) {
    engine::Log("RewardTimer: this race's coins were already multiplied");
    return;
  }
  rewardPending_ = false;
  if (congrtasPanel) {
    // The amount is the first line of the popup's text: "1350\nCOINS" gives "1350", the multiplied
    // total rather than coinsGive.
    const std::string amount =
        coinsText ? coinsText->text.substr(0, coinsText->text.find('\n')) : "";
    Write(congratsText, "You just got " + amount + " Coins");
    congrtasPanel->SetActive(true);
  }
  EconomyManager* m = EconomyManager::instance.get();
  if (m && m->Game_Eco) {
    GameEconomy::UserStats& user = m->Game_Eco->userstats;
    // The balance takes whole coins, rounded down: a coinsGive of 12.5 adds 12.
    user.User_Coins(BalanceAfter(user.User_Coins(), static_cast<long long>(std::floor(coinsGive))));
  }
  Show(rewardPopup, false);
}

}  // namespace game
