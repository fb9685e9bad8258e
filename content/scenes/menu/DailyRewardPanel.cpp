// The daily-reward panel over the main menu and the menu's daily-reward button.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/EconomyData.h"
#include "content/kit/Palette.h"
#include "content/scenes/menu/GarageParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture.h"
#include "game/menus/DailyRewared.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/race_ui/CoinBurst.h"

namespace content::menu {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec4;

namespace {

const Vec4 kTile{0.12f, 0.36f, 0.62f, 1.0f};

// What the catalogue offers on day `i`, for the tiles' captions (the panel itself
// reads the catalogue when it shows the reward of the day).
std::string TileAmount(int i) {
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  // Without an economy, or for a day past the end of the catalogue, the caption is empty. A
  // negative index is not checked, so callers count from 0.
  if (!eco || i >= static_cast<int>(eco->daily_Rewards.size())) return "";
  const auto& r = eco->daily_Rewards[static_cast<std::size_t>(i)];
  std::string text = std::to_string(r.Coins);
  // Gems get a second line only when the day gives some: 500 coins and 2 gems read "500", then "+2
  // gems".
  if (r.Gems > 0) text += "\n+" + std::to_string(r.Gems) + " gems";
  return text;
}

// The number of tiles follows the catalogue's length. With no economy it is 0 and the row of days
// stays empty.
int CycleLength() {
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  return eco ? static_cast<int>(eco->daily_Rewards.size()) : 0;
}

// One day of the cycle: its own button (the tile), then its coin, its caption and its
// amount, which is the third child and a button that claims the day's reward.
GameObject* DayTile(GameObject* row, int i, int count, engine::Ref<game::DailyRewared> daily) {
  const float width = 112.0f;
  // Centres the tiles around the middle of the row. With seven days the step is 122, so the first
  // sits at -366, the fourth at 0 and the last at 366, and together they take 844 of the row's 900
  // units. An eighth would need 966.
  const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * (width + 10.0f);
  engine::Image* tile = UiKit::Panel(row, "Day" + std::to_string(i + 1),
                                     Place::At({0.5f, 0.5f}, {width, 170}, {x, 0}), kTile);
  GameObject* g = tile->gameObject();
  g->AddComponent<engine::Button>();
  engine::Image* coin =
      UiKit::Panel(g, "Picture", Place::At({0.5f, 1}, {48, 48}, {0, -36}), {1, 1, 1, 1});
  coin->sprite = CoinSprite();
  coin->raycastTarget = false;
  UiKit::Label(g, "Day", "DAY " + std::to_string(i + 1), 18,
               Place::At({0.5f, 1}, {width, 24}, {0, -8}));
  // The children's order matters: picture, day and then this button. A child added before it would
  // move the amount from its place as the third. The click makes the same call as the card's CLAIM
  // button, so the tile's own day is not passed on.
  engine::Button* amount = UiKit::Button(
      g, "Amount", TileAmount(i), Place::At({0.5f, 0}, {width - 12, 62}, {0, 8}), kGo, [daily] {
        if (daily) daily->ClaimDailyReward(0);
      });
  // A button's caption is its first child. The smaller size leaves room for the coins and gems
  // lines in a button 62 units high.
  if (auto* t = amount->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
    t->fontSize = 18;
  return g;
}

}  // namespace

// The coin is painted on the first call and kept in a static, so the tiles, the reward picture and
// the burst do not each paint their own 64 by 64 pixels.
engine::Sprite CoinSprite() {
  static const engine::Sprite coin = [] {
    auto t = std::make_shared<engine::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // The centre falls between pixels 31 and 32, which keeps the disc symmetrical on an even
        // width: column 0 is at -31.5 and column 63 at 31.5.
        const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 31.5f) {
          t->SetPixel(x, y, {0, 0, 0, 0});
        } else if (r > 26.0f) {
          t->SetPixel(x, y, {205, 140, 20, 255});
        } else {
          // A little light from the top left.
          const auto shine =
              static_cast<std::uint8_t>(std::clamp(235.0f - 1.0f * (dx + dy), 180.0f, 255.0f));
          // Green carries the light: ten pixels left of and above the centre it reaches 255, ten
          // right and below it falls to 215. Near the top left edge the sum would pass 255, so the
          // clamp is needed before the value goes into a byte.
          t->SetPixel(x, y, {255, shine, 40, 255});
        }
      }
    t->MarkChanged();
    return engine::Sprite{"coin", t};
  }();
  return coin;
}

namespace {

// Makes the fourteen coins in one pile at the centre, under a node that starts hidden and is
// handed to the reward component. The coins take no clicks, so they cannot block the buttons under
// them.
void BuildCoinBurst(GameObject* canvas, game::DailyRewared* daily) {
  GameObject* burst = UiKit::Node(canvas, "CoinsShaska", Place::At({0.5f, 0.5f}, {10, 10}));
  burst->AddComponent<game::CoinBurst>();
  for (int i = 0; i < 14; ++i) {
    engine::Image* coin = UiKit::Panel(burst, "Coin" + std::to_string(i),
                                       Place::At({0.5f, 0.5f}, {40, 40}), {1, 1, 1, 1});
    coin->sprite = CoinSprite();
    coin->raycastTarget = false;
  }
  burst->SetActive(false);
  daily->CoinsShaska = burst;
}

// The component sits on the holder and not on the panel, so hiding the panel leaves the
// component's own object active. A null menuButtonText is allowed: the panel is still built, only
// without a countdown and ready mark on the menu.
game::DailyRewared* BuildPanel(GameObject* canvas, engine::Text* menuButtonText,
                               std::function<void()> claimTwice) {
  GameObject* holder = UiKit::Node(canvas, "DailyReward", Place::Fill());
  auto* daily = holder->AddComponent<game::DailyRewared>();
  holder->AddComponent<engine::AudioSource>()->playOnAwake = false;
  daily->_DailyRewardPAttern = game::DailyRewaredPattern::System_1;
  engine::Ref<game::DailyRewared> ref = daily;

  GameObject* panel = UiKit::Panel(holder, "DailyRewardPanel", Place::Fill(), kShade)->gameObject();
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

  GameObject* row = UiKit::Node(card, "Days", Place::At({0.5f, 1}, {900, 170}, {0, -112}));
  const int count = CycleLength();
  // Tiles are added in day order, so scrollerIcons[i] is the tile captioned "DAY i+1".
  for (int i = 0; i < count; ++i) daily->scrollerIcons.push_back(DayTile(row, i, count, ref));

  // The reward of the day and how to take it.
  engine::Image* picture =
      UiKit::Panel(card, "RewardImage", Place::At({0.5f, 0}, {84, 84}, {-250, 146}), {1, 1, 1, 1});
  picture->sprite = CoinSprite();
  picture->raycastTarget = false;
  daily->rewardImage = picture;
  daily->rewardTitle =
      UiKit::Label(card, "RewardTitle", "Day 1", 30, Place::At({0.5f, 0}, {300, 40}, {-40, 192}),
                   TextAnchor::MiddleLeft, kGold);
  daily->rewardGiven =
      UiKit::Label(card, "RewardGiven", "0 COINS", 30, Place::At({0.5f, 0}, {300, 44}, {-40, 146}),
                   TextAnchor::MiddleLeft);
  // The 2X button is a child placed 250 to the right of this one's centre. With CLAIM at -120 it
  // lands at 130, which leaves 30 units between the two; moving CLAIM moves both.
  engine::Button* claim = UiKit::Button(card, "ClaimButton", "CLAIM",
                                        Place::At({0.5f, 0}, {220, 76}, {-120, 40}), kGo, [ref] {
                                          if (ref) ref->ClaimDailyReward(0);
                                        });
  daily->claimButton = claim;
  FocusFirst(claim);
  // The doubled claim goes with the claim button, so it is never offered while waiting.
  UiKit::Button(claim->gameObject(), "Claim2x", "2X VIDEO",
                Place::At({0.5f, 0.5f}, {220, 76}, {250, 0}), kOrange, std::move(claimTwice));

  GameObject* after =
      UiKit::Label(card, "AfterClaimText", "Come back tomorrow for your next reward!", 28,
                   Place::At({0.5f, 0}, {800, 44}, {0, 170}))
          ->gameObject();
  // This text and the timer below lie over the space of the reward's title and the claim button.
  // Both start hidden, as they belong to the time after a claim.
  after->SetActive(false);
  daily->AfterClaimText = after;
  daily->DailyReward_Timer =
      UiKit::Label(card, "Timer", "", 40, Place::At({0.5f, 0}, {300, 60}, {0, 90}),
                   TextAnchor::MiddleCenter, kGold);
  daily->DailyReward_Timer->gameObject()->SetActive(false);

  if (menuButtonText) {
    daily->buttonTimerText = menuButtonText;
    UiKit::Panel(menuButtonText->gameObject(), "ReadyMark", Place::At({1, 1}, {22, 22}, {-4, -4}),
                 kWarn)
        ->raycastTarget = false;
  }
  BuildCoinBurst(canvas, daily);
  return daily;
}

// The menu button keeps its caption on top; under it, the countdown or "ClaimNow!",
// with the ready mark on its corner.
engine::Text* ButtonTimer(engine::Button* button) {
  // A missing button gives a null text, which BuildPanel accepts.
  if (!button) return nullptr;
  if (auto* caption =
          button->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>()) {
    // The caption takes the button's height from 45% up and the timer the lower half, so they
    // overlap by a twentieth. A zero sizeDelta makes the caption fill exactly the area between its
    // anchors.
    caption->SetAnchors({0, 0.45f}, {1, 1});
    caption->sizeDelta = {0, 0};
  }
  return UiKit::Label(button->gameObject(), "Timer", "", 22,
                      {{0, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, TextAnchor::MiddleCenter,
                      kGold);
}

}  // namespace

// Finds the menu button by name under MMPanel, so the main menu panel has to be built before this
// runs.
void BuildDailyReward(MenuBuild& b) {
  engine::Button* button = nullptr;
  if (b.mm->MMPanel)
    if (engine::Transform* t = b.mm->MMPanel->transform()->FindDeep("DailyRewardButton"))
      button = t->gameObject()->GetComponent<engine::Button>();
  engine::Ref<game::MainMenuController> mm = b.mm;
  // The plain claim goes straight to the reward component, while the doubled one goes through the
  // main menu controller.
  game::DailyRewared* daily = BuildPanel(b.root, ButtonTimer(button), [mm] {
    if (mm) mm->ClaimDailyReward2x();
  });
  // Registered before the early return, so the panel is in the back list even when the menu has no
  // daily-reward button.
  b.mm->closeOnBack.push_back(daily->dailyRewardPanel);
  if (!button) return;
  engine::Ref<game::DailyRewared> ref = daily;
  button->onClick.AddListener([ref] {
    if (ref) ref->OpenDailyRewardPanel();
  });
  daily->dailyrewardButton = button->gameObject();
}

}  // namespace content::menu
