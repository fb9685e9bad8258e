// Rider selection: the browsed rider stands on the podium; the card on the right
// names it and offers SELECT on an owned rider, BUY and TRY on a locked one.
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/IngameTrials.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"

namespace content::menu {

using engine::TextAnchor;
using game::MainMenuController;

void BuildCharacterScreen(MenuBuild& b) {
  engine::GameObject* cs = Hidden(UiKit::Node(b.root, "CSPanel", Place::Fill()));
  b.mm->CSPanel = cs;
  UiKit::Label(cs, "Title", "CHOOSE YOUR RIDER", 40, Place::At({0.5f, 1}, {700, 60}, {0, -96}));
  Bind(cs, "Back", "BACK", Place::At({0, 0}, {180, 64}, {30, 30}), kPlain, b.mm,
       &MainMenuController::BackToMM, 24);

  engine::GameObject* card =
      UiKit::Panel(cs, "CharacterSelection", Place::At({1, 0.5f}, {420, 420}, {-40, -30}), kCard)
          ->gameObject();
  Sliding(card);
  b.mm->CharacterSelection = card;
  b.slides->CharacterSelectionButton = card;
  b.mm->Current_Character_name =
      UiKit::Label(card, "Name", "Rider", 40, Place::At({0.5f, 1}, {380, 60}, {0, -20}));
  b.mm->Current_Character_image =
      UiKit::Panel(card, "Portrait", Place::At({0.5f, 1}, {64, 64}, {0, -90}), {1, 1, 1, 0.0f});

  // Locked: the lock, both prices with their BUY buttons, and TRY for one race.
  b.mm->character_lockimage =
      UiKit::Label(card, "Lock", "LOCKED", 26, Place::At({0.5f, 1}, {380, 40}, {0, -90}),
                   TextAnchor::MiddleCenter, kWarn)
          ->gameObject();
  engine::GameObject* buy =
      UiKit::Node(card, "BuyInfoPanel", Place::At({0.5f, 0}, {380, 230}, {0, 20}));
  b.mm->character_BuyInfoPanel = buy;
  b.mm->Character_CoinsToBuy =
      UiKit::Label(buy, "CoinsPrice", "0", 26, Place::At({0, 1}, {180, 40}, {0, 0}),
                   TextAnchor::MiddleCenter, kGold);
  b.mm->Character_GemsTOBuy =
      UiKit::Label(buy, "GemsPrice", "0", 26, Place::At({1, 1}, {180, 40}, {0, 0}),
                   TextAnchor::MiddleCenter, kGem);
  // The garage's purchase and trial handlers go on these.
  UnwiredButton(buy, "BuyWithCoins", "BUY (COINS)", Place::At({0, 1}, {180, 60}, {0, -48}), kOrange,
                20);
  UnwiredButton(buy, "BuyWithGems", "BUY (GEMS)", Place::At({1, 1}, {180, 60}, {0, -48}), kAqua,
                20);
  engine::Button* tryRider =
      UnwiredButton(buy, "TryCharacter", "TRY", Place::At({0.5f, 0}, {380, 60}, {0, 10}), kGo, 24);
  Trial(tryRider, game::IngameTrials::Trial::Character);

  // Owned: SELECT equips the rider and goes on to the vehicles.
  engine::Button* select =
      Bind(card, "Select", "SELECT", Place::At({0.5f, 0}, {380, 80}, {0, 24}), kGo, b.mm,
           &MainMenuController::equipCharacterItembuttonclicked, 36);
  FocusFirst(select);
  b.mm->character_selectimage = select->gameObject();
  engine::Button* selected =
      Bind(card, "Selected", "SELECT", Place::At({0.5f, 0}, {380, 80}, {0, 24}), kGo, b.mm,
           &MainMenuController::equipCharacterItembuttonclicked, 36);
  FocusFirst(selected);
  UiKit::Label(selected->gameObject(), "Riding", "YOUR RIDER", 18,
               Place::At({0.5f, 1}, {380, 30}, {0, 32}), TextAnchor::MiddleCenter, kGold);
  b.mm->Character_selected_button = selected->gameObject();

  // The strip of rider icons along the bottom.
  UiKit::Node(cs, "CharacterIcons", {{0, 0}, {1, 0}, {-480, 90}, {0, 110}, {0.5f, 0}});
}

}  // namespace content::menu
