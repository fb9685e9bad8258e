// Vehicle selection: the browsed vehicle turns on its podium; the card on the
// left shows its stats, the one on the right its prices and SELECT, BUY, TRY.
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/IngameTrials.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"

namespace content::menu {

using engine::TextAnchor;
using game::MainMenuController;

namespace {

// Adds one entry to vehiclestats for each row, in the order of the names below. That order is the
// only link between a caption and its bar, so code that sets the values has to follow it: index 0
// is Speed and index 3 is Flips.
void BuildStatsCard(engine::GameObject* vs, MenuBuild& b) {
  engine::GameObject* statsCard =
      UiKit::Panel(vs, "VehicleSpecs", Place::At({0, 0.5f}, {290, 260}, {30, 30}), kCard)
          ->gameObject();
  Sliding(statsCard);
  b.mm->VehicleSpecs = statsCard;
  b.slides->VehicleSpecs = statsCard;
  UiKit::Label(statsCard, "Caption", "STATS", 28, Place::At({0.5f, 1}, {260, 44}, {0, -8}));
  const char* names[] = {"Speed", "Handling", "Fuel", "Flips"};
  for (int k = 0; k < 4; ++k) {
    // Rows are 46 apart, from -62 for k = 0 to -200 for k = 3. The last row is 40 high and ends at
    // -240, inside the card's 260.
    const float y = -62.0f - 46.0f * static_cast<float>(k);
    game::VehicleStats stat;
    stat.stat_name =
        UiKit::Label(statsCard, std::string("StatName") + std::to_string(k), names[k], 22,
                     Place::At({0, 1}, {120, 40}, {14, y}), TextAnchor::MiddleLeft);
    // The extra 11 centres the bar on its caption: (40 - 18) / 2 = 11.
    engine::Image* back = UiKit::Panel(statsCard, std::string("StatBar") + std::to_string(k),
                                       Place::At({0, 1}, {140, 18}, {136, y - 11}), kShade);
    engine::Image* fill = UiKit::Panel(back->gameObject(), "Fill", Place::Fill(), kOrange);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    stat.stat_value = fill;
    // The entry is copied into the list, so both of its pointers have to be set before this line.
    b.mm->vehiclestats.push_back(stat);
  }
}

}  // namespace

void BuildVehicleScreen(MenuBuild& b) {
  engine::GameObject* vs = Hidden(UiKit::Node(b.root, "VSPanel", Place::Fill()));
  b.mm->VSPanel = vs;
  UiKit::Label(vs, "Title", "CHOOSE YOUR VEHICLE", 40, Place::At({0.5f, 1}, {700, 60}, {0, -96}));
  Bind(vs, "Back", "BACK", Place::At({0, 0}, {180, 64}, {30, 30}), kPlain, b.mm,
       &MainMenuController::VehicleSelection_To_CharacetrSelection, 24);
  // Step through the fleet.
  // Either side of the podium, clear of the vehicle on it and of the two cards.
  UnwiredButton(vs, "PreviousItem", "<", Place::At({0.5f, 0.5f}, {56, 90}, {-300, -20}), kShade,
                40);
  // The arrows sit at -300 and 140, so their midpoint is 80 left of centre. The cards take 320 on
  // the left (30 + 290) and 460 on the right (40 + 420), which puts the middle of the free space
  // 70 left of centre.
  UnwiredButton(vs, "NextItem", ">", Place::At({0.5f, 0.5f}, {56, 90}, {140, -20}), kShade, 40);
  BuildStatsCard(vs, b);

  engine::GameObject* card =
      UiKit::Panel(vs, "VehicleSelection", Place::At({1, 0.5f}, {420, 360}, {-40, -30}), kCard)
          ->gameObject();
  Sliding(card);
  // The same card is registered twice: the controller knows it as VehicleSelection, the slide
  // manager as VehicleSelectionButton.
  b.mm->VehicleSelection = card;
  b.slides->VehicleSelectionButton = card;
  // The vehicle's name and its line; LOCKED beside the name while it is not the player's.
  b.mm->Current_Vehicle_name = UiKit::Label(
      card, "Name", "", 32, Place::At({0, 1}, {260, 44}, {20, -12}), TextAnchor::MiddleLeft, kGold);
  b.mm->Current_Vehicle_line = UiKit::Label(
      card, "Line", "", 18, Place::At({0.5f, 1}, {380, 50}, {0, -56}), TextAnchor::UpperLeft);
  b.mm->lockimage =
      UiKit::Label(card, "Lock", "LOCKED", 24, Place::At({1, 1}, {130, 44}, {-20, -12}),
                   TextAnchor::MiddleRight, kWarn)
          ->gameObject();
  // Prices, purchase buttons and TRY share this parent, so one switch shows or hides them all. The
  // panel covers the heights 20 to 250 of the card and SELECT covers 24 to 104, so the two must
  // not be visible together.
  engine::GameObject* buy =
      UiKit::Node(card, "BuyInfoPanel", Place::At({0.5f, 0}, {380, 230}, {0, 20}));
  b.mm->BuyInfoPanel = buy;
  b.mm->Vehicle_CoinsToBuy =
      UiKit::Label(buy, "CoinsPrice", "0", 26, Place::At({0, 1}, {180, 40}, {0, 0}),
                   TextAnchor::MiddleCenter, kGold);
  b.mm->Vehicle_GemsTOBuy =
      UiKit::Label(buy, "GemsPrice", "0", 26, Place::At({1, 1}, {180, 40}, {0, 0}),
                   TextAnchor::MiddleCenter, kGem);
  // The garage's purchase and trial handlers go on these.
  UnwiredButton(buy, "BuyWithCoins", "BUY (COINS)", Place::At({0, 1}, {180, 60}, {0, -48}), kOrange,
                20);
  UnwiredButton(buy, "BuyWithGems", "BUY (GEMS)", Place::At({1, 1}, {180, 60}, {0, -48}), kAqua,
                20);
  engine::Button* tryVehicle =
      UnwiredButton(buy, "TryVehicle", "TRY", Place::At({0.5f, 0}, {380, 60}, {0, 10}), kGo, 24);
  Trial(tryVehicle, game::IngameTrials::Trial::Vehicle);

  engine::Button* select = Bind(card, "Select", "SELECT", Place::At({0.5f, 0}, {380, 80}, {0, 24}),
                                kGo, b.mm, &MainMenuController::EquipVehicleItemButtonClicked, 36);
  FocusFirst(select);
  b.mm->selectimage = select->gameObject();
  // A twin of the button above, with the same place, caption and handler; it differs in the "YOUR
  // VEHICLE" line over it. Only one of the pair should be shown at a time, and both ask for first
  // focus so that either can take it.
  engine::Button* selected =
      Bind(card, "Selected", "SELECT", Place::At({0.5f, 0}, {380, 80}, {0, 24}), kGo, b.mm,
           &MainMenuController::EquipVehicleItemButtonClicked, 36);
  FocusFirst(selected);
  UiKit::Label(selected->gameObject(), "Riding", "YOUR VEHICLE", 18,
               Place::At({0.5f, 1}, {380, 30}, {0, 32}), TextAnchor::MiddleCenter, kGold);
  b.mm->Vehicle_selected_button = selected->gameObject();

  // An empty strip, given no children here. It is 480 narrower than the screen, so 240 stays free
  // at each side, and it starts at 110, above the BACK button, which ends at 94.
  UiKit::Node(vs, "VehicleIcons", {{0, 0}, {1, 0}, {-480, 90}, {0, 110}, {0.5f, 0}});
}

}  // namespace content::menu
