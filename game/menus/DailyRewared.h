#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

namespace engine {
class AudioClip;
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class GameEconomy;

// How the reward of the day is picked from the cycle: one step per claim, the
// elapsed days moving the cycle on, or the number of claims.
enum class DailyRewaredPattern { System_1, System_2, System_3 };

// The menu's daily reward: offers one reward a day from the economy's cycle,
// pays it once (or doubled after a video), then counts down to the next one.
// Its state lives in the preference store so it survives runs.
class DailyRewared final : public engine::Behaviour {
  FLUME_COMPONENT(DailyRewared)
 public:
  std::string _str_PreviousAvailedTime = "M_time";
  std::string DaysPref = "M_Day";
  long long travelTime = 0;  // seconds since the last claim
  double Days = 0.0;
  engine::Ref<engine::GameObject> dailyRewardPanel;
  engine::Ref<engine::Text> rewardTitle;
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::GameObject> rewardClaimedPanel;
  engine::Ref<engine::Text> rewardGiven;
  engine::Ref<engine::GameObject> AfterClaimText;
  engine::Ref<engine::GameObject> crossButton;
  engine::Ref<engine::GameObject> CoinsShaska;
  engine::Ref<engine::GameObject> dailyrewardButton;
  int currentRewardID = 0;
  int TotalDays = 0;
  engine::Ref<engine::ScrollRect> dailyRewardScollRect;
  // One icon per day of the cycle; each has a button, and so does its third child.
  std::vector<engine::Ref<engine::GameObject>> scrollerIcons;
  engine::Ref<engine::Text> DailyReward_Timer;
  // The menu button's text; the first child of its object holds the "ready" mark.
  engine::Ref<engine::Text> buttonTimerText;
  int _iDayDurationInSeconds = 86400;
  long long travelTimeAllCoins2X = 0;  // seconds since the last claim, for the countdown
  double Days_Time = 0.0;
  engine::RoutineHandle TimerCR2X;
  std::string kachiFIR2 = "kachifir";
  DailyRewaredPattern _DailyRewardPAttern = DailyRewaredPattern::System_1;

  void OnEnable() override;

  void DailyGiftAvail();
  void GetYourGift(int _GiftNo);
  void SetRewardInfo();
  // reward 1 pays the coins twice (the video's claim); anything else pays them once.
  void ClaimDailyReward(int reward);
  void OpenDailyRewardPanel();
  engine::Routine ShowRemainingTime();
  void Rewared(int _rewaredNo);

  // True while the panel offers a reward (a whole day has passed since the last claim).
  bool RewardDue() const { return rewardDue_; }
  // The countdown text for a number of seconds left, never below 00:00:00.
  static std::string RemainingText(long long seconds);

 private:
  int Count() const;
  long long DayLength() const;
  // The last claim moment when there is one to trust; a text that cannot be read or
  // lies in the future counts as never claimed.
  std::optional<engine::DateTime> LastClaim(bool logFaults) const;
  long long SecondsSinceLastClaim(bool logFaults) const;
  // The day counter as it stood when the last claim was made, so that opening the
  // panel again on the same due day never moves the cycle a second time.
  int DayCounterAtLastClaim(int count) const;
  void ShowOffering();
  void ShowWaiting();
  void StopCountdown();
  void ShowReadyMark(bool on);
  void SetIconsInteractable(int activeIndex, bool alsoThirdChild);
  void ShowCountdownText(long long secondsLeft);
  void RefreshMenu();
  void PlayMenuSound(bool clap);

  bool rewardDue_ = false;
};

}  // namespace game
