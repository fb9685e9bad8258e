// The mission screen between the career row and the race.
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/race_ui/AutoType.h"

namespace content::menu {

using game::MainMenuController;

// Needs b.root and b.mm to be set. The panel is created hidden and handed to the controller as
// MiSPanel.
void BuildMissionScreen(MenuBuild& b) {
  engine::GameObject* mis = Hidden(UiKit::Node(b.root, "MiSPanel", Place::Fill()));
  b.mm->MiSPanel = mis;
  engine::GameObject* card =
      UiKit::Panel(mis, "Card", Place::At({0.5f, 0.5f}, {640, 420}), kCard)->gameObject();
  UiKit::Label(card, "Title", "MISSION", 44, Place::At({0.5f, 1}, {600, 70}, {0, -20}));
  // The goal types itself out each time the screen opens.
  engine::Text* goal =
      UiKit::Label(card, "Goal", "", 26, Place::At({0.5f, 0.5f}, {580, 140}, {0, 20}));
  // The label starts empty and the full text lives in story; txt tells the typing component which
  // label to fill, so new wording belongs in story and not in the label.
  auto* typing = goal->gameObject()->AddComponent<game::AutoType>();
  typing->txt = goal;
  typing->story = "Ride the flume to the finish.\nGrab coins, land flips, mind the fuel.";
  // START spans 0 to 260 from the card's centre line and BACK -250 to -50, which leaves a gap of
  // 50 between them.
  engine::Button* start = Bind(card, "Start", "START", Place::At({0.5f, 0}, {260, 80}, {130, 30}),
                               kGo, b.mm, &MainMenuController::StartMission, 34);
  FocusFirst(start);
  Bind(card, "Back", "BACK", Place::At({0.5f, 0}, {200, 70}, {-150, 34}), kPlain, b.mm,
       &MainMenuController::SelectMissionBackButtonClicked, 24);
}

}  // namespace content::menu
