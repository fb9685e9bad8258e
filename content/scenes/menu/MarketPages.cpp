// The market's tabs and its coins page: coin packs for gems and the energy refill.
#include <string>

#include "content/EconomyData.h"
#include "content/scenes/menu/GarageParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MainMenuController.h"

namespace content::menu {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec4;
using game::MainMenuController;

namespace {

const Vec4 kPageBack{0.03f, 0.16f, 0.30f, 0.96f};
const Vec4 kTileBack{0.08f, 0.30f, 0.52f, 1.0f};

// One offer: a big amount, what it is, and a button with its price.
engine::Button* Offer(GameObject* page, const std::string& name, float x, const std::string& amount,
                      const std::string& what, const std::string& price) {
  GameObject* tile =
      UiKit::Panel(page, name, Place::At({0.5f, 0.5f}, {190, 270}, {x, -24}), kTileBack)
          ->gameObject();
  engine::Image* coin =
      UiKit::Panel(tile, "Coin", Place::At({0.5f, 1}, {56, 56}, {0, -24}), {1, 1, 1, 1});
  coin->sprite = CoinSprite();
  coin->raycastTarget = false;
  UiKit::Label(tile, "Amount", amount, 34, Place::At({0.5f, 1}, {180, 50}, {0, -96}),
               TextAnchor::MiddleCenter, kGold);
  UiKit::Label(tile, "What", what, 20, Place::At({0.5f, 1}, {180, 30}, {0, -136}));
  engine::Button* buy =
      UiKit::Button(tile, "Buy", price, Place::At({0.5f, 0}, {160, 60}, {0, 20}), kAqua, nullptr);
  return buy;
}

void BuildCoinsPage(GameObject* page, MainMenuController* mm) {
  UiKit::Panel(page, "Back", {{0, 0}, {1, 1}, {0, -30}, {0, -15}, {0.5f, 0.5f}}, kPageBack)
      ->raycastTarget = false;
  UiKit::Label(page, "Caption", "Trade gems for coins, or refill your energy", 24,
               Place::At({0.5f, 1}, {800, 40}, {0, -36}));
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  const int packs = eco ? static_cast<int>(eco->coinsPacks.size()) : 0;
  const float step = 205.0f;
  const float first = -0.5f * step * static_cast<float>(packs);
  engine::Ref<MainMenuController> ref = mm;
  for (int i = 0; i < packs; ++i) {
    const game::CoinPack& p = eco->coinsPacks[static_cast<std::size_t>(i)];
    engine::Button* buy =
        Offer(page, "CoinPack" + std::to_string(i + 1), first + step * static_cast<float>(i),
              std::to_string(p.Coins), "COINS", std::to_string(p.Price_Diamonds) + " GEMS");
    const int packNumber = i + 1;
    buy->onClick.AddListener([ref, packNumber] {
      if (ref) ref->BuyCoinsWithGems(packNumber);
    });
  }
  engine::Button* energy = Offer(page, "EnergyRefill", first + step * static_cast<float>(packs),
                                 "FULL", "ENERGY", "1 GEM");
  energy->GetComponent<engine::Image>()->color = kGo;
  energy->onClick.AddListener([ref] {
    if (ref) ref->BuyEnergyUsingHardCurrency();
  });
}

// Moves a child to the end of its parent's children, so it is drawn over its siblings.
void ToFront(engine::Transform* t) {
  if (!t) return;
  engine::Transform* parent = t->parent();
  t->SetParent(nullptr, false);
  t->SetParent(parent, false);
}

// The market's backdrop covers the screen below the status bar on the coins page only: on
// the rider and vehicle pages the selection screens and their stage show through.
void WireTabs(MainMenuController* mm) {
  GameObject* market = mm->MarketPanel;
  GameObject* tabs = mm->marketTabs;
  if (!market || !tabs) return;
  if (auto* own = market->GetComponent<engine::Image>()) {
    own->color.a = 0.0f;
    own->raycastTarget = false;
  }
  engine::Ref<GameObject> backdrop =
      UiKit::Panel(market, "Backdrop", {{0, 0}, {1, 1}, {0, -80}, {0, -40}, {0.5f, 0.5f}}, kDeep)
          ->gameObject();
  for (const auto& page : mm->marketPanels)
    if (page) ToFront(page->transform());
  for (const char* name : {"Title", "MarketTabs", "Close"})
    ToFront(market->transform()->Find(name));
  engine::Ref<GameObject> title = market->transform()->Find("Title")
                                      ? market->transform()->Find("Title")->gameObject()
                                      : nullptr;
  engine::Ref<MainMenuController> ref = mm;
  // Over the rider and vehicle screens the tab bar moves down to the lower right corner,
  // smaller, clear of their names, cards and STATS; on the coins page it is back on top.
  engine::Ref<engine::RectTransform> bar = tabs->GetComponent<engine::RectTransform>();
  auto showPage = [backdrop, title, bar](bool coins) {
    if (backdrop) backdrop->SetActive(coins);
    if (title) title->SetActive(coins);
    if (!bar) return;
    const engine::Vec2 anchor = coins ? engine::Vec2{0.5f, 1.0f} : engine::Vec2{1.0f, 0.0f};
    bar->SetAnchors(anchor, anchor);
    bar->pivot = anchor;
    bar->anchoredPosition = coins ? engine::Vec2{0.0f, -180.0f} : engine::Vec2{-10.0f, 20.0f};
    bar->transform()->SetLocalScale(engine::Vec3(coins ? 1.0f : 0.6f));
  };
  const char* names[] = {"TabCoins", "TabRiders", "TabVehicles"};
  for (int k = 0; k < 3; ++k) {
    engine::Transform* t = tabs->transform()->Find(names[k]);
    auto* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    button->onClick.AddListener([ref, showPage, k] {
      if (!ref) return;
      ref->MarketPanelTabs(k);
      showPage(k == 0);
    });
  }
  if (mm->MMPanel)
    if (engine::Transform* shop = mm->MMPanel->transform()->FindDeep("ShopButton"))
      if (auto* button = shop->gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener([showPage] { showPage(true); });
}

}  // namespace

void BuildMarketPages(MenuBuild& b) {
  MainMenuController* mm = b.mm;
  if (!mm->marketPanels.empty() && mm->marketPanels[0]) BuildCoinsPage(mm->marketPanels[0], mm);
  WireTabs(mm);
  // Opening the market hides the main menu under it; closing brings it back.
  mm->objectsToHide.push_back(mm->MMPanel);
  mm->objectsToHide.push_back(mm->MainMenuObjects);
}

}  // namespace content::menu
