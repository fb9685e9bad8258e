/*
 * Offers one entry of the reward cycle when at least a day has passed since the last claim, and
 * otherwise counts down. DailyGiftAvail is the hub: it turns the stored claim time into whole
 * days, then either lets GetYourGift choose the entry and shows the offer, or starts the waiting
 * state. Claiming pays, stores the new claim time and runs the same check again, which leads to
 * waiting; the countdown runs it once more when the time is up. rewardDue_ links the two states to
 * the payment.
 */
#include "game/menus/DailyRewared.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"

namespace game {

namespace {

using engine::Prefs;

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

template <class W>
void ShowObjectOf(const engine::Ref<W>& widget, bool on) {
  if (widget) widget->gameObject()->SetActive(on);
}

void Write(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (t) t->text = text;
}

engine::Button* ButtonOf(engine::Transform* t) {
  return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

engine::DateTime NeverClaimedMoment() {
  engine::DateTime t;
  engine::DateTime::TryParse(PrefDefaults::M_time(), t);
  return t;
}

}  // namespace

// ---------------------------------------------------------------- activation

void DailyRewared::OnEnable() {
  Days = 0.0;
  DailyGiftAvail();
  TotalDays = std::clamp(Prefs::GetInt(kachiFIR2, PrefDefaults::kachifir), 0, Count());
  engine::Log("TotalCount" + std::to_string(Count()));
  // The flag is written only when the cycle has entries, so an empty cycle leaves the automatic
  // first opening for a later enable. DailyGiftAvail has run by now, so a reward that is due is
  // already filled in when the panel opens.
  if (Prefs::GetInt(PrefKeys::FirstDailyReward, PrefDefaults::FirstDailyReward) == 0 &&
      Count() > 0) {
    Prefs::SetInt(PrefKeys::FirstDailyReward, 1);
    OpenDailyRewardPanel();
  }
}

int DailyRewared::Count() const {
  const GameEconomy* eco = Economy();
  return eco ? static_cast<int>(eco->daily_Rewards.size()) : 0;
}

long long DailyRewared::DayLength() const {
  // A zero or negative duration falls back to one day, which also keeps the division in
  // DailyGiftAvail away from zero.
  return _iDayDurationInSeconds > 0 ? _iDayDurationInSeconds : 86400;
}

// ---------------------------------------------------------------- the last claim

std::optional<engine::DateTime> DailyRewared::LastClaim(bool logFaults) const {
  if (!Prefs::HasKey(_str_PreviousAvailedTime)) return std::nullopt;
  const std::string text = Prefs::GetString(_str_PreviousAvailedTime, PrefDefaults::M_time());
  engine::DateTime claimed;
  if (!engine::DateTime::TryParse(text, claimed)) {
    if (logFaults)
      engine::Log("DailyReward: the last claim moment \"" + text +
                  "\" cannot be read; counting the reward as never claimed");
    return std::nullopt;
  }
  if (claimed.secondsSinceEpoch > engine::DateTime::Now().secondsSinceEpoch) {
    if (logFaults)
      engine::Log("DailyReward: the last claim moment " + text +
                  " lies in the future (was the clock set back?); counting the reward as "
                  "never claimed");
    return std::nullopt;
  }
  return claimed;
}

// Without a usable claim the time runs from the default moment. The countdown, which repeats every
// second, passes false so that one bad stored text is not logged each time.
long long DailyRewared::SecondsSinceLastClaim(bool logFaults) const {
  const engine::DateTime previous = LastClaim(logFaults).value_or(NeverClaimedMoment());
  return engine::DateTime::Now() - previous;
}

// Keeps a snapshot of the day counter, tagged with the text of the claim it belongs to.
// GetYourGift overwrites DaysPref whenever it picks a reward, so it must count from this snapshot:
// with 3 stored at the claim, repeated checks under System_1 give day 4 each time, not 4, 5, 6. A
// new claim changes the text, and the next call here takes a fresh snapshot.
int DailyRewared::DayCounterAtLastClaim(int count) const {
  const std::string claim = Prefs::GetString(_str_PreviousAvailedTime, "");
  if (Prefs::HasKey(PrefKeys::M_DayAtClaimFor) &&
      Prefs::GetString(PrefKeys::M_DayAtClaimFor, "") == claim)
    return std::clamp(Prefs::GetInt(PrefKeys::M_DayAtClaim, PrefDefaults::M_Day), 0, count);
  const int day = std::clamp(Prefs::GetInt(DaysPref, PrefDefaults::M_Day), 0, count);
  Prefs::SetInt(PrefKeys::M_DayAtClaim, day);
  Prefs::SetString(PrefKeys::M_DayAtClaimFor, claim);
  return day;
}

// ---------------------------------------------------------------- availability

void DailyRewared::DailyGiftAvail() {
  if (Count() == 0) {
    engine::Log("DailyReward: the reward cycle is empty; the daily reward is off");
    rewardDue_ = false;
    StopCountdown();
    if (claimButton) claimButton->gameObject()->SetActive(false);
    ShowReadyMark(false);
    return;
  }
  travelTime = SecondsSinceLastClaim(true);
  // Integer division drops the started day: with the default length, 86399 seconds give 0 and
  // wait, while 90000 give 1 and offer.
  const long long wholeDays = travelTime / DayLength();
  Days = static_cast<double>(wholeDays);
  if (wholeDays < 1) {
    ShowWaiting();
    return;
  }
  // The cap keeps the narrowing to int in range after a very long gap.
  GetYourGift(static_cast<int>(std::min<long long>(wholeDays, 1000000)));
  StopCountdown();
  ShowOffering();
}

void DailyRewared::GetYourGift(int _GiftNo) {
  const int count = Count();
  if (count == 0) return;
  // With no usable claim the cycle starts at its first entry whatever the pattern, and no snapshot
  // is taken.
  if (!LastClaim(false)) {
    engine::Log("Pehla Gift ");
    Prefs::SetInt(DaysPref, 1);
    currentRewardID = 0;
    SetRewardInfo();
    return;
  }
  const int days = std::max(_GiftNo, 0);
  const int base = DayCounterAtLastClaim(count);
  int shown = 0;
  switch (_DailyRewardPAttern) {
    // Elapsed days are ignored here, so missed days skip nothing. With 7 entries, a base of 3
    // gives day 4 and index 3; a base of 7 wraps to day 1.
    case DailyRewaredPattern::System_1: {
      int day = base + 1;
      if (day > count) day = 1;
      Prefs::SetInt(DaysPref, day);
      currentRewardID = day - 1;
      shown = day;
      break;
    }
    case DailyRewaredPattern::System_2: {
      // Wrapped into 1..count: a multiple of the cycle is its last day, not day 0.
      const long long total = std::max<long long>(static_cast<long long>(days) + base, 1);
      // With 7 entries, base 5 and 4 days make 9, so (9 - 1) % 7 + 1 gives day 2 and index 1; base
      // 5 and 2 days give day 7 and index 6.
      const int a = static_cast<int>((total - 1) % count) + 1;
      Prefs::SetInt(DaysPref, a);
      currentRewardID = a - 1;
      shown = a;
      break;
    }
    case DailyRewaredPattern::System_3: {
      const int c =
          static_cast<int>(std::clamp<long long>(static_cast<long long>(days) + base, 0, count));
      // The elapsed days move only the stored day here, back to 0 once it reaches the count; the
      // entry comes from the number of claims. With 7 entries, base 5, 3 days and 2 claims, c is
      // 7, 0 is stored and index 2 is offered.
      Prefs::SetInt(DaysPref, c >= count ? 0 : c);
      currentRewardID = std::clamp(Prefs::GetInt(kachiFIR2, PrefDefaults::kachifir), 0, count - 1);
      shown = c;
      break;
    }
  }
  engine::Log("Gift No : " + std::to_string(shown));
  SetRewardInfo();
}

void DailyRewared::SetRewardInfo() {
  engine::Log("SetRewardInfo");
  const GameEconomy* eco = Economy();
  if (!eco || eco->daily_Rewards.empty()) return;
  currentRewardID = std::clamp(currentRewardID, 0, Count() - 1);
  const GameEconomy::DailyReward& entry =
      eco->daily_Rewards[static_cast<std::size_t>(currentRewardID)];
  Write(rewardTitle, entry.rewardTilte);
  if (rewardImage) rewardImage->sprite.name = entry.rewardImage;
  Write(rewardGiven, std::to_string(entry.Coins) + " COINS");
  Write(buttonTimerText, "ClaimNow!");
  ShowReadyMark(true);
  SetIconsInteractable(currentRewardID, false);
}

// ---------------------------------------------------------------- the two states

void DailyRewared::ShowOffering() {
  rewardDue_ = true;
  if (claimButton) {
    claimButton->gameObject()->SetActive(true);
    claimButton->interactable = true;
  }
  Show(AfterClaimText, false);
  ShowObjectOf(rewardImage, true);
  ShowObjectOf(rewardTitle, true);
  ShowObjectOf(rewardGiven, true);
  ShowObjectOf(DailyReward_Timer, false);
}

void DailyRewared::ShowWaiting() {
  rewardDue_ = false;
  // Nothing to claim until tomorrow: the button loses its red mark while it counts down.
  ShowReadyMark(false);
  if (claimButton) claimButton->gameObject()->SetActive(false);
  Show(AfterClaimText, true);
  ShowObjectOf(rewardImage, false);
  ShowObjectOf(rewardTitle, false);
  ShowObjectOf(rewardGiven, false);
  ShowObjectOf(DailyReward_Timer, true);
  // The time left shows at once, not a second late with "ClaimNow!" still on the button.
  ShowCountdownText(DayLength() - SecondsSinceLastClaim(false));
  // DailyGiftAvail can arrive here while a countdown is already running; stopping it first keeps a
  // single routine writing the texts.
  StopCountdown();
  TimerCR2X = StartCoroutine("ShowRemainingTime", ShowRemainingTime());
}

void DailyRewared::StopCountdown() {
  if (!TimerCR2X) return;
  StopCoroutine(TimerCR2X);
  TimerCR2X = {};
}

void DailyRewared::ShowReadyMark(bool on) {
  if (!buttonTimerText) return;
  engine::Transform* mark = buttonTimerText->transform()->childCount() > 0
                                ? buttonTimerText->transform()->GetChild(0)
                                : nullptr;
  if (!mark) return;
  if (auto* image = mark->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(on);
}

void DailyRewared::SetIconsInteractable(int activeIndex, bool alsoThirdChild) {
  for (std::size_t i = 0; i < scrollerIcons.size(); ++i) {
    const auto& icon = scrollerIcons[i];
    if (!icon) continue;
    const bool active = static_cast<int>(i) == activeIndex;
    if (engine::Button* b = ButtonOf(icon->transform())) b->interactable = active;
    // Child index 2 needs at least three children, so on icons with fewer only their own button is
    // set.
    if (!alsoThirdChild || icon->transform()->childCount() < 3) continue;
    if (engine::Button* b = ButtonOf(icon->transform()->GetChild(2))) b->interactable = active;
  }
}

// ---------------------------------------------------------------- claim and panel

void DailyRewared::ClaimDailyReward(int reward) {
  GameEconomy* eco = Economy();
  const int count = Count();
  if (!eco || count == 0) return;
  // Only an offered reward pays: a second press, or the video's claim in the waiting
  // state, must not pay the same day again.
  if (!rewardDue_) {
    engine::Log("DailyReward: no reward is due yet; nothing was paid");
    return;
  }
  rewardDue_ = false;
  const int id = std::clamp(currentRewardID, 0, count - 1);
  const GameEconomy::DailyReward& entry = eco->daily_Rewards[static_cast<std::size_t>(id)];
  GameEconomy::UserStats& user = eco->userstats;
  // The factor is a long long, so the doubling is done in that wider type: an entry of 50 coins
  // adds 100 when reward is 1, otherwise 50. Gems are not doubled.
  user.User_Coins(BalanceAfter(user.User_Coins(), (reward == 1 ? 2LL : 1LL) * entry.Coins));
  user.User_Gems(BalanceAfter(user.User_Gems(), entry.Gems));
  RefreshMenu();
  Show(crossButton, true);
  // The claim time must be stored before DailyGiftAvail runs: the check then finds less than a day
  // elapsed and switches to waiting instead of offering again.
  Prefs::SetString(_str_PreviousAvailedTime, engine::DateTime::Now().ToString());
  if (claimButton) claimButton->interactable = false;
  DailyGiftAvail();
  Show(dailyRewardPanel, false);
  Show(CoinsShaska, true);
  const int claims = std::clamp(Prefs::GetInt(kachiFIR2, PrefDefaults::kachifir) + 1, 0, count);
  Prefs::SetInt(kachiFIR2, claims);
  ShowReadyMark(false);
  // The last entry closes the cycle. This follows the increment above, so the claim count ends at
  // 0 and not 1.
  if (id == count - 1) {
    Prefs::SetInt(DaysPref, 1);
    Prefs::SetInt(kachiFIR2, 0);
  }
  TotalDays = std::clamp(Prefs::GetInt(kachiFIR2, PrefDefaults::kachifir), 0, count);
  PlayMenuSound(true);
}

void DailyRewared::OpenDailyRewardPanel() {
  Show(dailyRewardPanel, true);
  PlayMenuSound(false);
  Show(crossButton, true);
  // The icon of the reward on offer (or the one just claimed) stays lit.
  SetIconsInteractable(currentRewardID, true);
}

void DailyRewared::Rewared(int /*_rewaredNo*/) {}

// ---------------------------------------------------------------- countdown

std::string DailyRewared::RemainingText(long long seconds) {
  seconds = std::max<long long>(seconds, 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (seconds / 3600) % 24, (seconds / 60) % 60,
                seconds % 60);
  return buf;
}

void DailyRewared::ShowCountdownText(long long secondsLeft) {
  const std::string text = RemainingText(secondsLeft);
  Write(DailyReward_Timer, text);
  Write(buttonTimerText, text);
}

engine::Routine DailyRewared::ShowRemainingTime() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime{1.0f};
    // The time is measured afresh from the stored claim on each pass, so late wake-ups do not add
    // up.
    travelTimeAllCoins2X = SecondsSinceLastClaim(false);
    const long long remaining = DayLength() - travelTimeAllCoins2X;
    if (remaining > 0) {
      ShowCountdownText(remaining);
      continue;
    }
    // The next reward is due: offer it now, once, rather than counting below zero.
    ShowCountdownText(0);
    // The handle is dropped first because DailyGiftAvail calls StopCountdown, which would
    // otherwise stop this routine from inside itself; the call may also start a new countdown,
    // whose handle must survive.
    TimerCR2X = {};
    DailyGiftAvail();
    co_return;
  }
}

// ---------------------------------------------------------------- the menu

void DailyRewared::RefreshMenu() {
  if (MainMenuController* menu = MainMenuController::instance) menu->LoadStatusBarData();
}

void DailyRewared::PlayMenuSound(bool clap) {
  MainMenuController* menu = MainMenuController::instance;
  auto* source = GetComponent<engine::AudioSource>();
  if (!menu || !source) return;
  // A missing menu, audio source or clip just means silence.
  if (const auto& clip = clap ? menu->ClapSound : menu->Button_Sound) source->PlayOneShot(clip);
}

}  // namespace game
