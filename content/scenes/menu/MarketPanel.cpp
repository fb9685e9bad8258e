// The market: a tab bar over its pages (riders, vehicles, coins).
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"

namespace content::menu {

using game::MainMenuController;

// Builds only the frame. BuildMarketPages has to run afterwards: it reads MarketPanel, marketTabs
// and marketPanels from the controller and finds Title, MarketTabs, Close and the three tab
// buttons by name, so renaming one here breaks that lookup without a compile error.
void BuildMarketPanel(MenuBuild& b) {
  engine::GameObject* market =
      Hidden(UiKit::Panel(b.root, "MarketPanel", Place::Fill(), kDeep)->gameObject());
  b.mm->MarketPanel = market;
  UiKit::Label(market, "Title", "MARKET", 48, Place::At({0.5f, 1}, {600, 70}, {0, -96}));
  engine::GameObject* tabs =
      UiKit::Node(market, "MarketTabs", Place::At({0.5f, 1}, {900, 70}, {0, -180}));
  b.mm->marketTabs = tabs;
  // The tab handlers and the pages' content belong to the garage.
  UnwiredButton(tabs, "TabCoins", "COINS", Place::At({0.5f, 0.5f}, {260, 60}, {-290, 0}), kGold,
                24);
  UnwiredButton(tabs, "TabRiders", "RIDERS", Place::At({0.5f, 0.5f}, {260, 60}, {0, 0}), kAqua, 24);
  UnwiredButton(tabs, "TabVehicles", "VEHICLES", Place::At({0.5f, 0.5f}, {260, 60}, {290, 0}),
                kAqua, 24);
  // The order matters: page 0 must be the coins page, which BuildMarketPages fills, and the tab
  // handlers count in the same order. A size of -120 by -320 shifted down by 60 leaves 220 units
  // above the page and 100 below.
  for (const char* page : {"CoinsPage", "RidersPage", "VehiclesPage"})
    b.mm->marketPanels.push_back(
        Hidden(UiKit::Node(market, page, {{0, 0}, {1, 1}, {-120, -320}, {0, -60}, {0.5f, 0.5f}})));
  engine::Button* close = Bind(market, "Close", "CLOSE", Place::At({0, 0}, {180, 64}, {30, 30}),
                               kPlain, b.mm, &MainMenuController::MarketPanelClose, 24);
  FocusFirst(close);
}

}  // namespace content::menu
