// The main menu: PLAY and the daily reward on the right, the market, the garage
// shortcut and the small buttons on the left, settings and quit at the top, free
// coins and the cross-promotion banner at the bottom.
#include "content/scenes/CrossPromotion.h"
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"
#include "game/menus/loading.h"

namespace content::menu {

using engine::TextAnchor;
using game::MainMenuController;

// Builds the panel under the menu root and records its parts in two places: the panel itself on
// the controller, and the sliding buttons on b.slides at the end. Buttons made with Bind get their
// controller method here, while those made with UnwiredButton have no action yet.
void BuildMainMenuScreen(MenuBuild& b) {
  engine::GameObject* mm = UiKit::Node(b.root, "MMPanel", Place::Fill());
  b.mm->MMPanel = mm;
  UiKit::Label(mm, "Title", "FLUME RIDER", 64, Place::At({0.5f, 1}, {700, 90}, {160, -150}),
               TextAnchor::MiddleCenter, {1, 1, 1, 1});
  UiKit::Label(mm, "Tagline", "Race the water park!", 26,
               Place::At({0.5f, 1}, {700, 40}, {160, -222}), TextAnchor::MiddleCenter, kGold);

  // Right column.
  engine::Button* play = Bind(mm, "PlayButton", "PLAY", Place::At({1, 0}, {300, 110}, {-40, 150}),
                              kGo, b.mm, &MainMenuController::PlayButton, 46);
  FocusFirst(play);
  // The second argument differs from button to button, from 0.1 for the market to 0.45 for free
  // coins; settings and quit use the default.
  Sliding(play->gameObject(), 0.35f);
  // The daily reward panel opens from here.
  engine::Button* daily = UnwiredButton(mm, "DailyRewardButton", "DAILY REWARD",
                                        Place::At({1, 0}, {300, 70}, {-40, 280}), kOrange, 24);
  // No click handler is attached to this button here; BuildDailyReward is the function declared
  // for the panel and this button.
  Sliding(daily->gameObject(), 0.25f);

  // Left column.
  engine::Button* shop =
      Bind(mm, "ShopButton", "MARKET", Place::At({0, 0.5f}, {220, 64}, {30, 110}), kAqua, b.mm,
           &MainMenuController::OpenMarketPanel, 24);
  Sliding(shop->gameObject(), 0.1f);
  // Holds four rows at a step of 66, which is a height of 56 and a gap of 10. The last starts at
  // -198 and ends at -254, just inside the 260, so a fifth row needs a taller holder.
  engine::GameObject* small =
      UiKit::Node(mm, "SmallButtons", Place::At({0, 0.5f}, {220, 260}, {30, -60}));
  Bind(small, "Garage", "VEHICLES", Place::At({0, 1}, {220, 56}, {0, 0}), kPlain, b.mm,
       &MainMenuController::MainMenu_To_Vehicleselection, 22);
  Bind(small, "Share", "SHARE", Place::At({0, 1}, {220, 56}, {0, -66}), kPlain, b.mm,
       &MainMenuController::ShareClicked, 22);
  Bind(small, "RateUs", "RATE US", Place::At({0, 1}, {220, 56}, {0, -132}), kPlain, b.mm,
       &MainMenuController::RateUsClicked, 22);
  Bind(small, "MoreGames", "MORE GAMES", Place::At({0, 1}, {220, 56}, {0, -198}), kPlain, b.mm,
       &MainMenuController::MoreApps, 22);

  // Top right, under the status bar's row.
  engine::Button* settings =
      Bind(mm, "SettingsButton", "SETTINGS", Place::At({1, 1}, {170, 56}, {-210, -90}), kPlain,
           b.mm, &MainMenuController::ShowSettings, 22);
  Sliding(settings->gameObject());
  engine::Button* quit = Bind(mm, "QuitButton", "QUIT", Place::At({1, 1}, {170, 56}, {-30, -90}),
                              kWarn, b.mm, &MainMenuController::CloseApplication, 22);
  Sliding(quit->gameObject());

  // Bottom.
  engine::Button* freeCoins =
      Bind(mm, "FreeCoinsButton", "FREE COINS", Place::At({0.5f, 0}, {240, 64}, {160, 30}), kGold,
           b.mm, &MainMenuController::GetFreeCoins, 24);
  // Child 0 is the button's label. It is recoloured to near black so that it reads on the gold.
  if (auto* t = freeCoins->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
    t->color = {0.15f, 0.1f, 0.0f, 1};
  Sliding(freeCoins->gameObject(), 0.45f);
  // The cross-promotion banner shows a promoted game here.
  engine::GameObject* banner =
      UiKit::Panel(mm, "CrossPromotionBanner", Place::At({0, 0}, {300, 80}, {30, 24}), kShade)
          ->gameObject();
  // Made without a handler and then passed on, so what a press does is left to
  // MakeCrossPromotionBanner.
  engine::Button* promo =
      UnwiredButton(banner, "BannerButton", "MORE FUN GAMES", Place::Fill(), {1, 1, 1, 1}, 20);
  MakeCrossPromotionBanner(promo->gameObject());

  // These six are exactly the buttons given to Sliding above. A new sliding button needs its own
  // field here as well; the small buttons and the banner stay out because they do not slide.
  b.slides->ShopButton = shop->gameObject();
  b.slides->FreeCoinsButton = freeCoins->gameObject();
  b.slides->QuitButton = quit->gameObject();
  b.slides->SettingsButton = settings->gameObject();
  b.slides->DailyRewardButton = daily->gameObject();
  b.slides->PlayButton = play->gameObject();
}

}  // namespace content::menu
