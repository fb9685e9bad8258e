/*
 * Builds the daily-reward panel and stores its widgets in the DailyRewared component, which drives
 * them afterwards. The catalogue held by the economy manager decides how many day tiles there are
 * and what they say, and it is read once during the build, so the manager should exist first.
 * Claim buttons call back into the component, while the doubled claim runs the function supplied
 * by the caller. Panel, countdown and coin burst all start hidden.
 */
#include "content/scenes/MenuDailyReward.h"

#include <string>
#include <utility>

#include "content/ui/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progress/DailyRewared.h"
#include "game/progress/EconomyManager.h"
#include "game/race_ui/CoinBurst.h"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec4;

namespace {

const Vec4 kShade{0.0f, 0.0f, 0.0f, 0.65f};
const Vec4 kCard{0.07f, 0.22f, 0.40f, 0.98f};
const Vec4 kTile{0.12f, 0.36f, 0.62f, 1.0f};
const Vec4 kGo{0.15f, 0.70f, 0.35f, 1.0f};
const Vec4 kVideo{0.95f, 0.55f, 0.10f, 1.0f};
const Vec4 kGold{1.0f, 0.84f, 0.10f, 1.0f};
const Vec4 kGem{0.35f, 0.85f, 1.0f, 1.0f};
const Vec4 kWarn{0.90f, 0.20f, 0.20f, 1.0f};

// What the catalogue offers on day `i`, for the tiles' captions (the panel itself
// reads the catalogue when it shows the reward of the day).
std::string TileAmount(int i) {
  // A missing manager, a missing catalogue or a day past its end gives an empty caption instead of
  // a bad read. With 200 coins and 5 gems the text is "200", then "+5 gems" on a second line; with
  // no gems only the coins appear.
  game::EconomyManager* m = game::EconomyManager::instance.get();
  if (!m || !m->Game_Eco || i >= static_cast<int>(m->Game_Eco->daily_Rewards.size())) return "";
  const auto& r = m->Game_Eco->daily_Rewards[static_cast<std::size_t>(i)];
  std::string text = std::to_string(r.Coins);
  if (r.Gems > 0) text += "\n+" + std::to_string(r.Gems) + " gems";
  return text;
}

// Falls back to seven days when there is no catalogue, so the row is still laid out, with blank
// amounts. A catalogue that exists but is empty gives 0, and then no tiles are built.
int CycleLength() {
  game::EconomyManager* m = game::EconomyManager::instance.get();
  return m && m->Game_Eco ? static_cast<int>(m->Game_Eco->daily_Rewards.size()) : 7;
}

// One day of the cycle: its own button (the tile), then its picture, its amount and
// a claim strip, which is the third child and a button too.
GameObject* DayTile(GameObject* row, int i, int count, engine::Ref<game::DailyRewared> daily) {
  const float width = 112.0f;
  // Centres the row around x = 0 with a step of 122 (112 plus a gap of 10). For seven days the
  // first tile sits at (0 - 3) * 122 = -366 and the last at 366, 844 wide in all, which fits the
  // 900-wide row; eight tiles would take 966.
  const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * (width + 10.0f);
  engine::Image* tile = UiKit::Panel(row, "Day" + std::to_string(i + 1),
                                     Place::At({0.5f, 0.5f}, {width, 170}, {x, 0}), kTile);
  GameObject* g = tile->gameObject();
  g->AddComponent<engine::Button>();
  UiKit::Panel(g, "Picture", Place::At({0.5f, 1}, {44, 44}, {0, -38}), kGold)->raycastTarget =
      false;
  UiKit::Label(g, "Amount", TileAmount(i), 20, Place::At({0.5f, 0.5f}, {width, 50}, {0, -12}));
  // The strip passes 0 whatever its day, just as the card's main claim button does; the tile's
  // index is not sent.
  UiKit::Button(g, "Claim", "CLAIM", Place::At({0.5f, 0}, {width - 12, 34}, {0, 22}), kGo, [daily] {
    if (daily) daily->ClaimDailyReward(0);
  });
  // Added after the claim strip on purpose: a child inserted earlier would move the strip from
  // third place.
  UiKit::Label(g, "Day", "DAY " + std::to_string(i + 1), 18,
               Place::At({0.5f, 1}, {width, 24}, {0, -8}));
  return g;
}

// All fourteen coins are created at the same central point, and the burst component on their
// parent is what they are left to. They ignore raycasts so they cannot take clicks meant for the
// buttons.
void BuildCoinBurst(GameObject* canvas, game::DailyRewared* daily) {
  GameObject* burst = UiKit::Node(canvas, "CoinsShaska", Place::At({0.5f, 0.5f}, {10, 10}));
  burst->AddComponent<game::CoinBurst>();
  for (int i = 0; i < 14; ++i) {
    engine::Image* coin =
        UiKit::Panel(burst, "Coin" + std::to_string(i), Place::At({0.5f, 0.5f}, {34, 34}), kGold);
    coin->raycastTarget = false;
  }
  burst->SetActive(false);
  daily->CoinsShaska = burst;
}

}  // namespace

game::DailyRewared* BuildDailyReward(GameObject* canvas, engine::Text* menuButtonText,
                                     std::function<void()> claimTwice) {
  GameObject* holder = UiKit::Node(canvas, "DailyReward", Place::Fill());
  auto* daily = holder->AddComponent<game::DailyRewared>();
  holder->AddComponent<engine::AudioSource>()->playOnAwake = false;
  daily->_DailyRewardPAttern = game::DailyRewaredPattern::System_1;
  engine::Ref<game::DailyRewared> ref = daily;

  GameObject* panel = UiKit::Panel(holder, "DailyRewardPanel", Place::Fill(), kShade)->gameObject();
  // Only the panel is switched off. The holder carrying the component and its audio source keeps
  // its own active flag, so hiding the panel does not deactivate them.
  panel->SetActive(false);
  daily->dailyRewardPanel = panel;
  GameObject* card =
      UiKit::Panel(panel, "Card", Place::At({0.5f, 0.5f}, {960, 560}), kCard)->gameObject();
  UiKit::Label(card, "Title", "DAILY REWARD", 44, Place::At({0.5f, 1}, {600, 64}, {0, -16}),
               TextAnchor::MiddleCenter, kGold);
  UiKit::Label(card, "Subtitle", "Come back every day: the rewards grow over seven days", 22,
               Place::At({0.5f, 1}, {800, 34}, {0, -72}));
  engine::Ref<GameObject> panelRef = panel;
  daily->crossButton =
      UiKit::Button(card, "Close", "X", Place::At({1, 1}, {60, 60}, {-14, -14}), kWarn, [panelRef] {
        if (panelRef) panelRef->SetActive(false);
      })->gameObject();

  GameObject* row = UiKit::Node(card, "Days", Place::At({0.5f, 1}, {900, 170}, {0, -200}));
  const int count = CycleLength();
  // Tiles are stored in day order, so index i in the list is the tile captioned DAY i + 1.
  for (int i = 0; i < count; ++i) daily->scrollerIcons.push_back(DayTile(row, i, count, ref));

  // The reward of the day and how to take it.
  engine::Image* picture =
      UiKit::Panel(card, "RewardImage", Place::At({0.5f, 0}, {80, 80}, {-260, 150}), kGold);
  picture->raycastTarget = false;
  daily->rewardImage = picture;
  // "Day 1" and "0 COINS" are placeholders; the component receives both labels and fills in the
  // real reward.
  daily->rewardTitle =
      UiKit::Label(card, "RewardTitle", "Day 1", 30, Place::At({0.5f, 0}, {260, 44}, {-60, 176}),
                   TextAnchor::MiddleLeft, kGold);
  daily->rewardGiven =
      UiKit::Label(card, "RewardGiven", "0 COINS", 30, Place::At({0.5f, 0}, {260, 44}, {-60, 130}),
                   TextAnchor::MiddleLeft);
  // The 2X button below is a child of this one, so it hides along with it. Its centre is 250 to
  // the right and both are 220 wide, which leaves a gap of 30.
  engine::Button* claim = UiKit::Button(card, "ClaimButton", "CLAIM",
                                        Place::At({0.5f, 0}, {220, 76}, {-120, 56}), kGo, [ref] {
                                          if (ref) ref->ClaimDailyReward(0);
                                        });
  daily->claimButton = claim;
  // The doubled claim goes with the claim button, so it is never offered while waiting.
  UiKit::Button(claim->gameObject(), "Claim2x", "2X VIDEO",
                Place::At({0.5f, 0.5f}, {220, 76}, {250, 0}), kVideo, std::move(claimTwice));

  // This text and the timer share the lower part of the card with the reward picture and the claim
  // button, so they start hidden; showing both sets together would make them overlap.
  GameObject* after =
      UiKit::Label(card, "AfterClaimText", "Come back tomorrow for your next reward!", 28,
                   Place::At({0.5f, 0}, {800, 44}, {0, 150}))
          ->gameObject();
  after->SetActive(false);
  daily->AfterClaimText = after;
  daily->DailyReward_Timer =
      UiKit::Label(card, "Timer", "", 40, Place::At({0.5f, 0}, {300, 60}, {0, 80}),
                   TextAnchor::MiddleCenter, kGold);
  daily->DailyReward_Timer->gameObject()->SetActive(false);

  // The menu label is optional: when it is null, the component gets no button text and no ready
  // mark is made. The mark ignores raycasts so that taps on it are not kept from the menu button.
  if (menuButtonText) {
    daily->buttonTimerText = menuButtonText;
    UiKit::Panel(menuButtonText->gameObject(), "ReadyMark", Place::At({1, 1}, {22, 22}, {-4, -4}),
                 kWarn)
        ->raycastTarget = false;
  }
  // The burst hangs from the canvas, not from the panel, so closing the panel does not hide coins
  // still on screen.
  BuildCoinBurst(canvas, daily);
  return daily;
}

}  // namespace content
