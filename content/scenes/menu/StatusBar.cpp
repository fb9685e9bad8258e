// The status bar along the top: coins, gems and the energy bar with its timer.
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"

namespace content::menu {

using engine::TextAnchor;

namespace {

// One counter: a coloured token, the number, and a plus that opens the market.
engine::Text* Counter(engine::GameObject* bar, const std::string& name, const std::string& token,
                      const engine::Vec4& color, float x, MenuBuild& b) {
  // Only the number's label is returned, because that is the part the controller has to update;
  // the box, token and plus belong to the bar. The offset x is measured from the bar's left edge.
  engine::GameObject* box =
      UiKit::Panel(bar, name, Place::At({0, 0.5f}, {220, 52}, {x, 0}), kShade)->gameObject();
  UiKit::Panel(box, "Token", Place::At({0, 0.5f}, {40, 40}, {6, 0}), color);
  UiKit::Label(box, "TokenMark", token, 22, Place::At({0, 0.5f}, {40, 40}, {6, 0}),
               TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.1f, 1});
  engine::Text* value = UiKit::Label(
      box, "Value", "0", 26, Place::At({0, 0.5f}, {130, 48}, {52, 0}), TextAnchor::MiddleLeft);
  Bind(box, "More", "+", Place::At({1, 0.5f}, {40, 40}, {-6, 0}), kGo, b.mm,
       &game::MainMenuController::OpenMarketPanel, 28);
  return value;
}

}  // namespace

void BuildStatusBar(MenuBuild& b) {
  // Stretched between the top corners of the root and 40 narrower than it, so 20 stays free at
  // each side; it hangs 12 below the top edge.
  engine::GameObject* bar =
      UiKit::Node(b.root, "StatusBar", {{0, 1}, {1, 1}, {-40, 64}, {0, -12}, {0.5f, 1}});
  Sliding(bar, 0.0f);
  b.mm->statusBar = bar;
  // The slide manager needs the bar as well: BuildSplash copies this pointer, so the status bar
  // must be built before the splash.
  b.slides->StatusBar = bar;
  // Boxes are 220 wide, so this one spans 20 to 240, the gems 260 to 480, and the energy panel
  // starts at 500: a gap of 20 each time.
  b.mm->softCurrencyText.push_back(Counter(bar, "Coins", "C", kGold, 20, b));
  b.mm->hardCurrencyText.push_back(Counter(bar, "Gems", "G", kGem, 260, b));

  engine::GameObject* energy =
      UiKit::Panel(bar, "Energy", Place::At({0, 0.5f}, {300, 52}, {500, 0}), kShade)->gameObject();
  UiKit::Label(energy, "Caption", "ENERGY", 18, Place::At({0, 0.5f}, {90, 48}, {8, 0}),
               TextAnchor::MiddleLeft);
  engine::Image* back =
      UiKit::Panel(energy, "BarBack", Place::At({0, 0.5f}, {130, 18}, {96, 0}), kShade);
  // The fill covers the whole of its back panel, and the fill amount then decides how much of it
  // is drawn from side to side. It starts at 1, a full bar.
  engine::Image* fill =
      UiKit::Panel(back->gameObject(), "BarFill", Place::Fill(), {0.35f, 0.9f, 0.3f, 1});
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->SetFillAmount(1.0f);
  b.mm->energybarFill = fill;
  b.mm->energyRefillTimeLeftText = UiKit::Label(
      energy, "Timer", "", 18, Place::At({1, 0.5f}, {66, 48}, {-4, 0}), TextAnchor::MiddleRight);
}

}  // namespace content::menu
