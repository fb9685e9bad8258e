/*
 * Tests the daily reward from first start through claims, waiting, missed days and bad stored
 * values, with the calendar clock pinned and moved by hand. Activating the component makes it read
 * the stored claim moment and counters and decide which reward is due; claiming pays into the
 * player's stats and starts the wait for the next one. Tests therefore prepare the preferences
 * first, then build the component, and reopen it after moving the clock. Those that loop over
 * cases destroy the component after each pass.
 */
#include "game/menus/DailyRewared.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/PrefKeys.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using engine::DateTime;
using engine::Prefs;
using game::DailyRewared;
using game::DailyRewaredPattern;
namespace K = game::PrefKeys;

constexpr long long kDay = 86400;

// The daily reward on a small panel over a seven-day cycle worth 100..700 coins and
// 0..6 gems, with the clock pinned and moved by hand.
class DailyRewaredTest : public progresstest::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    auto eco = progresstest::MakeCatalogue();
    // Day i + 1 is worth 100 * (i + 1) coins and i gems, so the amount paid tells which reward was
    // given: index 2 pays 300 coins and 2 gems.
    for (int i = 0; i < 7; ++i)
      eco->daily_Rewards.push_back(
          {"Day " + std::to_string(i + 1), "reward_" + std::to_string(i), 100 * (i + 1), i});
    eco->userstats.user_Coins = 0;
    Start(eco);
    // The balances are zeroed again once the store has started, so that the sums checked later
    // come from claims alone.
    eco_->userstats.User_Coins(0);
    eco_->userstats.User_Gems(0);
    SetNow(DateTime::FromParts(2026, 3, 1, 9, 30, 0));
  }
  void TearDown() override {
    // Unpins the clock while the fixture that owns the pinned moment still exists; otherwise later
    // tests would run on this one's time.
    DateTime::SetNowForTests(nullptr);
    ProgressTest::TearDown();
  }

  // Moves calendar time only. Engine frames do not advance it, so a test that needs both must call
  // this and also run frames.
  void SetNow(DateTime t) {
    now_ = t;
    DateTime::SetNowForTests(&now_);
  }
  void Advance(long long seconds) { SetNow(now_.AddSeconds(seconds)); }

  engine::GameObject* Widget(engine::GameObject* parent, const std::string& name) {
    return engine_->CreateObject(name, parent->transform());
  }

  // Builds the component with its widgets, then makes it active (its activation runs).
  DailyRewared* Make(DailyRewaredPattern pattern) {
    holder_ = engine_->CreateObject("DailyReward");
    // Inactive while the widgets are attached, because activation already writes to them and
    // decides whether the panel opens.
    holder_->SetActive(false);
    auto* d = holder_->AddComponent<DailyRewared>();
    d->_DailyRewardPAttern = pattern;
    d->dailyRewardPanel = Widget(holder_, "Panel");
    // The panel starts closed, so finding it open proves that the component opened it.
    d->dailyRewardPanel->SetActive(false);
    d->rewardTitle = Widget(holder_, "Title")->AddComponent<engine::Text>();
    d->rewardImage = Widget(holder_, "Picture")->AddComponent<engine::Image>();
    d->rewardGiven = Widget(holder_, "Given")->AddComponent<engine::Text>();
    d->claimButton = Widget(holder_, "Claim")->AddComponent<engine::Button>();
    d->AfterClaimText = Widget(holder_, "AfterClaim");
    d->crossButton = Widget(holder_, "Cross");
    d->CoinsShaska = Widget(holder_, "Coins");
    d->CoinsShaska->SetActive(false);
    d->DailyReward_Timer = Widget(holder_, "Timer")->AddComponent<engine::Text>();
    engine::GameObject* menuButton = Widget(holder_, "MenuButtonText");
    d->buttonTimerText = menuButton->AddComponent<engine::Text>();
    readyMark_ = Widget(menuButton, "Ready")->AddComponent<engine::Image>();
    // One icon for each of the seven rewards, in cycle order, so that a reward index is also an
    // icon index.
    for (int i = 0; i < 7; ++i) {
      engine::GameObject* icon = Widget(holder_, "Day" + std::to_string(i + 1));
      icon->AddComponent<engine::Button>();
      Widget(icon, "Picture");
      Widget(icon, "Amount");
      Widget(icon, "Claim")->AddComponent<engine::Button>();
      d->scrollerIcons.push_back(icon);
    }
    holder_->SetActive(true);
    return d;
  }
  // The menu opens again (after a race): the component becomes active once more.
  void Reopen() {
    holder_->SetActive(false);
    holder_->SetActive(true);
  }
  DailyRewared* Daily() const { return holder_->GetComponent<DailyRewared>(); }

  int Coins() const { return eco_->userstats.User_Coins(); }
  int Gems() const { return eco_->userstats.User_Gems(); }
  // The offered day is the icon whose button can be pressed.
  bool IconLit(int i) const {
    return Daily()
        ->scrollerIcons[static_cast<std::size_t>(i)]
        ->GetComponent<engine::Button>()
        ->interactable;
  }

  DateTime now_;
  engine::GameObject* holder_ = nullptr;
  engine::Image* readyMark_ = nullptr;
};

TEST_F(DailyRewaredTest, FirstStartOpensThePanelWithTheFirstReward) {
  DailyRewared* d = Make(DailyRewaredPattern::System_1);
  EXPECT_TRUE(d->dailyRewardPanel->ActiveSelf());
  EXPECT_EQ(Prefs::GetInt(K::FirstDailyReward), 1);
  EXPECT_TRUE(d->RewardDue());
  EXPECT_EQ(d->currentRewardID, 0);
  EXPECT_EQ(d->rewardTitle->text, "Day 1");
  EXPECT_EQ(d->rewardImage->sprite.name, "reward_0");
  EXPECT_EQ(d->rewardGiven->text, "100 COINS");
  EXPECT_EQ(d->buttonTimerText->text, "ClaimNow!");
  EXPECT_TRUE(readyMark_->IsEnabled());
  EXPECT_TRUE(IconLit(0));
  EXPECT_FALSE(IconLit(1));
  EXPECT_TRUE(Logged("Pehla Gift "));

  // The panel opens by itself only once.
  d->dailyRewardPanel->SetActive(false);
  // The first start was recorded in the preferences, so this activation finds it and leaves the
  // panel closed, although the reward is still due.
  Reopen();
  EXPECT_FALSE(d->dailyRewardPanel->ActiveSelf());
}

// Claiming every day for two weeks, with the menu opened three times a day: the
// offered reward depends on the pattern, never on how often the panel opened.
TEST_F(DailyRewaredTest, FourteenDaysUnderEachPattern) {
  struct Case {
    DailyRewaredPattern pattern;
    std::vector<int> offered;
  };
  // After the last reward, index 6, the first two patterns go on with index 1, because that claim
  // sets the day counter to 1 and not 0. The third follows the claim count, which returns to 0, so
  // it starts again at index 0.
  const Case cases[] = {
      {DailyRewaredPattern::System_1, {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1}},
      {DailyRewaredPattern::System_2, {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1}},
      {DailyRewaredPattern::System_3, {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pattern));
    // The clock keeps running from one pattern to the next; wiping the preferences is what makes
    // each pattern begin as a first start.
    Prefs::DeleteAll();
    eco_->userstats.User_Coins(0);
    eco_->userstats.User_Gems(0);
    DailyRewared* d = Make(c.pattern);
    int expectedCoins = 0;
    for (std::size_t day = 0; day < c.offered.size(); ++day) {
      // Two more activations before each claim: the day counter must move once per due reward, not
      // once per opening.
      Reopen();
      Reopen();
      ASSERT_TRUE(d->RewardDue()) << "day " << day;
      EXPECT_EQ(d->currentRewardID, c.offered[day]) << "day " << day;
      d->ClaimDailyReward(0);
      // The total grows by the offered day's worth. Over the two weeks the first pattern pays 2800
      // + 2700 + 200 = 5700 coins.
      expectedCoins += 100 * (c.offered[day] + 1);
      EXPECT_EQ(Coins(), expectedCoins) << "day " << day;
      EXPECT_FALSE(d->RewardDue());
      Advance(kDay);
    }
    engine::DestroyImmediate(holder_);
  }
}

TEST_F(DailyRewaredTest, TheNextRewardIsDueExactlyOneDayAfterTheClaim) {
  DailyRewared* d = Make(DailyRewaredPattern::System_1);
  d->ClaimDailyReward(0);
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(d->dailyRewardPanel->ActiveSelf());
  EXPECT_TRUE(d->CoinsShaska->ActiveSelf());
  EXPECT_TRUE(d->AfterClaimText->ActiveSelf());
  EXPECT_FALSE(d->claimButton->gameObject()->ActiveSelf());
  EXPECT_FALSE(readyMark_->IsEnabled());
  EXPECT_EQ(Prefs::GetInt(K::kachifir), 1);

  // 86399 seconds after the claim is still too early, and one second more makes the reward due:
  // the limit itself counts as due.
  Advance(kDay - 1);
  Reopen();
  EXPECT_FALSE(d->RewardDue());
  d->ClaimDailyReward(0);
  EXPECT_EQ(Coins(), 100) << "a claim while waiting pays nothing";

  Advance(1);
  Reopen();
  EXPECT_TRUE(d->RewardDue());
  EXPECT_EQ(d->currentRewardID, 1);
  EXPECT_TRUE(d->claimButton->gameObject()->ActiveSelf());
  EXPECT_TRUE(d->claimButton->interactable);
  EXPECT_FALSE(d->AfterClaimText->ActiveSelf());
}

TEST_F(DailyRewaredTest, TheReadyMarkShowsOnlyWhileARewardIsDue) {
  DailyRewared* d = Make(DailyRewaredPattern::System_1);
  d->ClaimDailyReward(0);
  // A menu built afresh has the mark on until the component says otherwise.
  readyMark_->SetEnabled(true);
  Advance(3600);
  Reopen();
  EXPECT_FALSE(d->RewardDue());
  EXPECT_FALSE(readyMark_->IsEnabled()) << "no mark while the button counts down";
  Advance(kDay);
  Reopen();
  EXPECT_TRUE(d->RewardDue());
  EXPECT_TRUE(readyMark_->IsEnabled());
}

TEST_F(DailyRewaredTest, TheVideoClaimPaysTwiceTheCoinsOnlyWhenARewardIsDue) {
  Prefs::SetInt(K::FirstDailyReward, 1);
  // A claim moment one day back makes a reward due at once, and the stored day 2 is the index it
  // offers under this pattern.
  Prefs::SetString(K::M_time, now_.AddSeconds(-kDay).ToString());
  Prefs::SetInt(K::M_Day, 2);
  DailyRewared* d = Make(DailyRewaredPattern::System_1);
  ASSERT_EQ(d->currentRewardID, 2);  // 300 coins, 2 gems
  // The argument 1 selects the doubled claim. Only the coins double, 2 * 300 = 600, while the gems
  // stay at 2.
  d->ClaimDailyReward(1);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(Gems(), 2);
  // Reads the saved document as well, to show that the payment was written out and not just held
  // in memory.
  const pugi::xml_document doc = SaveDocument();
  EXPECT_EQ(Stat(doc, "Coins"), "600");
  EXPECT_EQ(Stat(doc, "Gems"), "2");

  // A second finished video in the waiting state grants nothing.
  d->ClaimDailyReward(1);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(Gems(), 2);
}

TEST_F(DailyRewaredTest, AStoredClaimMomentThatCannotBeTrustedCountsAsNeverClaimed) {
  struct Case {
    std::string stored;
    const char* logged;
  };
  const Case cases[] = {
      {"yesterday-ish", "cannot be read"},
      {"", "cannot be read"},
      {DateTime::FromParts(2027, 1, 1, 0, 0, 0).ToString(), "lies in the future"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Two cases expect the same message, so the log is emptied for each; otherwise the second
    // would pass on the first one's line.
    logLines_.clear();
    Prefs::SetInt(K::FirstDailyReward, 1);
    Prefs::SetString(K::M_time, c.stored);
    // A stored day of 5 must be dropped together with the unusable moment: the cycle offers index
    // 0 again and the counter moves on to 1.
    Prefs::SetInt(K::M_Day, 5);
    DailyRewared* d = Make(DailyRewaredPattern::System_2);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_TRUE(d->RewardDue());
    EXPECT_EQ(d->currentRewardID, 0);
    EXPECT_EQ(Prefs::GetInt(K::M_Day), 1);
    d->ClaimDailyReward(0);
    EXPECT_FALSE(d->RewardDue());
    engine::DestroyImmediate(holder_);
  }
}

TEST_F(DailyRewaredTest, MissedDaysAndStoredCountersUnderEachPattern) {
  struct Case {
    const char* name;
    DailyRewaredPattern pattern;
    int storedDay;
    int storedClaims;
    long long daysAgo;
    int offered;
    int dayAfter;
  };
  // The first pattern offers the stored day however long the gap. The second adds the days and
  // counts from one: 3 + 5 = 8 wraps to day 1, index 0, while 3 + 11 = 14 is day 7, index 6. The
  // third offers the claim count and moves the day counter separately, 1 + 4 = 5. Counters out of
  // range are brought back first, so -40 acts as 0 and two days later gives index 1.
  const Case cases[] = {
      {"one step whatever the days", DailyRewaredPattern::System_1, 3, 0, 5, 3, 4},
      {"missed days wrap", DailyRewaredPattern::System_2, 3, 0, 5, 0, 1},
      {"an exact multiple is the last day", DailyRewaredPattern::System_2, 3, 0, 11, 6, 7},
      {"the claims choose", DailyRewaredPattern::System_3, 1, 2, 4, 2, 5},
      {"a day counter past the cycle is clamped", DailyRewaredPattern::System_1, 99, 0, 1, 0, 1},
      {"a negative day counter is clamped", DailyRewaredPattern::System_2, -40, 0, 2, 1, 2},
      {"a claim count past the cycle is clamped", DailyRewaredPattern::System_3, 1, 50, 1, 6, 2},
      {"a negative claim count is clamped", DailyRewaredPattern::System_3, 1, -3, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    Prefs::SetInt(K::FirstDailyReward, 1);
    // The extra 60 seconds put the claim a minute beyond the whole number of days, and the
    // expected day count shows that the remainder is cut off.
    Prefs::SetString(K::M_time, now_.AddSeconds(-c.daysAgo * kDay - 60).ToString());
    Prefs::SetInt(K::M_Day, c.storedDay);
    Prefs::SetInt(K::kachifir, c.storedClaims);
    DailyRewared* d = Make(c.pattern);
    EXPECT_EQ(d->Days, static_cast<double>(c.daysAgo));
    EXPECT_EQ(d->currentRewardID, c.offered);
    EXPECT_EQ(Prefs::GetInt(K::M_Day), c.dayAfter);
    EXPECT_TRUE(IconLit(c.offered));
    // Opening the menu again the same day offers the same reward.
    Reopen();
    Reopen();
    EXPECT_EQ(d->currentRewardID, c.offered);
    EXPECT_EQ(Prefs::GetInt(K::M_Day), c.dayAfter);
    engine::DestroyImmediate(holder_);
  }
}

TEST_F(DailyRewaredTest, ClaimingTheLastRewardStartsTheCycleOver) {
  Prefs::SetInt(K::FirstDailyReward, 1);
  Prefs::SetString(K::M_time, now_.AddSeconds(-kDay).ToString());
  Prefs::SetInt(K::M_Day, 6);
  // Six earlier claims make this the seventh, which completes the cycle and brings the claim count
  // back to 0.
  Prefs::SetInt(K::kachifir, 6);
  DailyRewared* d = Make(DailyRewaredPattern::System_1);
  ASSERT_EQ(d->currentRewardID, 6);
  d->ClaimDailyReward(0);
  EXPECT_EQ(Coins(), 700);
  EXPECT_EQ(Gems(), 6);
  EXPECT_EQ(Prefs::GetInt(K::M_Day), 1);
  EXPECT_EQ(Prefs::GetInt(K::kachifir), 0);
  Advance(kDay);
  Reopen();
  EXPECT_EQ(d->currentRewardID, 1);
}

TEST_F(DailyRewaredTest, TheCountdownRunsInRealTimeAndOffersTheNextRewardOnceAtZero) {
  DailyRewared* d = Make(DailyRewaredPattern::System_1);
  d->ClaimDailyReward(0);
  // With scaled time stopped, the countdown can only move on if it ticks in real time.
  engine::Time::SetTimeScale(0.0f);
  Advance(1);
  // The clock was moved by hand; the one-second frame only gives the countdown its chance to
  // refresh the text, here to 86400 - 1 seconds.
  Frames(1, 1.0f);
  Frames(1, 0.01f);
  EXPECT_EQ(d->DailyReward_Timer->text, "23:59:59");
  EXPECT_EQ(d->buttonTimerText->text, "23:59:59");

  // The panel stays open across the moment the next reward becomes due.
  Advance(kDay - 3);
  Frames(1, 1.0f);
  Frames(1, 0.01f);
  EXPECT_EQ(d->DailyReward_Timer->text, "00:00:02");
  Advance(5);
  Frames(1, 1.0f);
  Frames(1, 0.01f);
  EXPECT_EQ(d->DailyReward_Timer->text, "00:00:00");
  EXPECT_TRUE(d->RewardDue());
  EXPECT_EQ(d->currentRewardID, 1);
  // Offering index 1 moved the day counter to 2. The thirty further frames must leave it there, or
  // a panel left open would skip rewards.
  EXPECT_EQ(Prefs::GetInt(K::M_Day), 2);
  EXPECT_EQ(d->buttonTimerText->text, "ClaimNow!");
  EXPECT_TRUE(d->claimButton->gameObject()->ActiveSelf());
  EXPECT_FALSE(d->DailyReward_Timer->gameObject()->ActiveSelf());

  // Nothing counts on below zero, and the day does not move again.
  Advance(30);
  Frames(30, 1.0f);
  EXPECT_EQ(Prefs::GetInt(K::M_Day), 2);
  EXPECT_EQ(d->currentRewardID, 1);
  // The time scale is global, so it is put back to normal at the end of the test.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(DailyRewaredTest, RemainingTextNeverGoesBelowZero) {
  EXPECT_EQ(DailyRewared::RemainingText(86399), "23:59:59");
  // 3723 seconds are 1 * 3600 + 2 * 60 + 3, which exercises all three fields and their leading
  // zeros.
  EXPECT_EQ(DailyRewared::RemainingText(3723), "01:02:03");
  EXPECT_EQ(DailyRewared::RemainingText(0), "00:00:00");
  EXPECT_EQ(DailyRewared::RemainingText(-5), "00:00:00");
}

TEST_F(DailyRewaredTest, AnEmptyCycleSwitchesTheDailyRewardOff) {
  // Emptied after the store has started but before the component is built, so that its first
  // activation meets a cycle with nothing to offer.
  eco_->daily_Rewards.clear();
  DailyRewared* d = Make(DailyRewaredPattern::System_2);
  EXPECT_TRUE(Logged("the reward cycle is empty"));
  EXPECT_FALSE(d->RewardDue());
  EXPECT_FALSE(d->dailyRewardPanel->ActiveSelf());
  EXPECT_FALSE(d->claimButton->gameObject()->ActiveSelf());
  d->ClaimDailyReward(1);
  EXPECT_EQ(Coins(), 0);
  // The first start is not used up while the cycle is empty, so the flag stays at 0.
  EXPECT_EQ(Prefs::GetInt(K::FirstDailyReward), 0);
}

}  // namespace
