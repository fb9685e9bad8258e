// The status bar (coins, gems, energy) and the menu's rewarded videos.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/DailyRewared.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {
// Writes the energy, coin and gem balances into the status bar, formats the wait for the next
// energy unit and starts the two rewarded videos. Each video registers a callback with AdsManager
// that pays the reward later, and GiveReward_AllCoins2x reloads the bar after paying.
constexpr int kFullEnergy = 8;
constexpr int kSecondsPerEnergyUnit = 1200;
}  // namespace

void MainMenuController::LoadStatusBarData() {
  // One unit is an eighth of the bar: 3 units fill 0.375. This needs no economy object, so it is
  // updated before the null check.
  if (energybarFill)
    energybarFill->SetFillAmount(static_cast<float>(EconomyManager::energyBar) * 0.125f);
  GameEconomy* eco = Economy();
  if (!eco) return;
  const std::string coins = std::to_string(eco->userstats.User_Coins());
  const std::string gems = std::to_string(eco->userstats.User_Gems());
  for (auto& t : softCurrencyText)
    if (t) t->text = coins;
  for (auto& t : hardCurrencyText)
    if (t) t->text = gems;
}

std::string MainMenuController::EnergyTimeText(int energyUnits, double secondsTowardsNext) {
  if (energyUnits >= kFullEnergy) return "";
  // With 250.7 seconds gone, 950 remain and the text is "15:50". More than 1200 seconds gone is
  // held at "00:00".
  int r = kSecondsPerEnergyUnit - static_cast<int>(secondsTowardsNext);
  if (r < 0) r = 0;
  const int minutes = r / 60;
  auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return twoDigits(minutes) + ":" + twoDigits(r - 60 * minutes);
}

// The reward type is set before the video is asked for: a video that finishes
// at once must already know what it pays.
void MainMenuController::ClaimDailyReward2x() {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    Show(videoNotAvailable, true);
    return;
  }
  // RequestReward replaces the pending type and callback. Both are kept so that a video that fails
  // to start leaves the earlier request in place.
  const auto before = ads->rewardedVideoType;
  const auto beforeGrant = ads->rewardOperation;
  ads->RequestReward(AdsManager::RewardedVideoType::DailyReward, [] {
    if (auto* daily = engine::FindObjectOfType<DailyRewared>()) daily->ClaimDailyReward(1);
  });
  if (!ads->ShowRewardedVideo(1)) {
    ads->rewardedVideoType = before;
    ads->rewardOperation = beforeGrant;
    Show(videoNotAvailable, true);
  }
}

void MainMenuController::GetFreeCoins() {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    Show(videoNotAvailable, true);
    return;
  }
  const auto before = ads->rewardedVideoType;
  const auto beforeGrant = ads->rewardOperation;
  // The menu is looked up when the reward is paid, not captured now, so a menu that is gone by
  // then is skipped.
  ads->RequestReward(AdsManager::RewardedVideoType::AllCoins2x, [] {
    if (MainMenuController* menu = MainMenuController::instance) menu->GiveReward_AllCoins2x();
  });
  if (!ads->ShowRewardedVideo(1)) {
    ads->rewardedVideoType = before;
    ads->rewardOperation = beforeGrant;
    Show(videoNotAvailable, true);
  }
}

void MainMenuController::GiveReward_AllCoins2x() {
  if (GameEconomy* eco = Economy())
    eco->userstats.User_Coins(BalanceAfter(eco->userstats.User_Coins(), 2000));
  LoadStatusBarData();
}

}  // namespace game
