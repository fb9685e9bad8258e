// Mode selection: one tile per level set; a locked tile shows its lock and what
// opens it. The stunt park's tile closes the row at its right end.
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Button.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"

namespace content::menu {

using engine::TextAnchor;
using game::MainMenuController;

namespace {

constexpr float kTileWidth = 270.0f;
constexpr float kTileHeight = 340.0f;

// x of tile slot 0..3.
float SlotX(int slot) { return -450.0f + 300.0f * static_cast<float>(slot); }

engine::GameObject* Tile(engine::GameObject* row, int mode, const std::string& title,
                         const std::string& blurb, const engine::Vec4& color, MenuBuild& b) {
  engine::Button* tile =
      BindInt(row, "Mode" + std::to_string(mode + 1), "",
              Place::At({0.5f, 0.5f}, {kTileWidth, kTileHeight}, {SlotX(mode), 0}), color, b.mm,
              &MainMenuController::SelectModeButton, mode);
  engine::GameObject* g = tile->gameObject();
  UiKit::Label(g, "Title", title, 36, Place::At({0.5f, 1}, {250, 60}, {0, -30}));
  UiKit::Label(g, "Blurb", blurb, 20, Place::At({0.5f, 0.5f}, {240, 120}, {0, -10}));
  // The set's stars won so far, along the tile's foot (under its lock when locked).
  b.records->sets[static_cast<std::size_t>(mode)].tileTotal =
      StarTotal(g, "StarTotal", Place::At({0.5f, 0}, {150, 36}, {0, 8}), 24);
  Sliding(g);
  return g;
}

// The lock over a tile with the sentence that says what opens it.
engine::GameObject* Lock(engine::GameObject* tile, const std::string& text) {
  engine::GameObject* lock =
      UiKit::Panel(tile, "Lock", Place::Fill(), {0.1f, 0.1f, 0.12f, 0.6f})->gameObject();
  lock->GetComponent<engine::Image>()->raycastTarget = false;
  UiKit::Label(lock, "LockMark", "LOCKED", 30, Place::At({0.5f, 0}, {250, 50}, {0, 90}),
               TextAnchor::MiddleCenter, kGold);
  UiKit::Label(lock, "UnlockText", text, 18, Place::At({0.5f, 0}, {240, 70}, {0, 30}));
  return lock;
}

// The stunt park at the right end of the row: always open, outside the level sets;
// it loads its own scene through the same loading panel as a level.
engine::GameObject* StuntParkTile(engine::GameObject* row, MenuBuild& b) {
  engine::Button* tile =
      BindInt(row, "Mode4", "", Place::At({0.5f, 0.5f}, {kTileWidth, kTileHeight}, {SlotX(3), 0}),
              {0.85f, 0.3f, 0.25f, 1}, b.mm, &MainMenuController::LoadLevel, game::kStuntParkScene);
  engine::GameObject* g = tile->gameObject();
  UiKit::Label(g, "Title", "STUNT PARK", 36, Place::At({0.5f, 1}, {250, 60}, {0, -30}));
  UiKit::Label(g, "Blurb", "Ride the motorcycle over ramps and gaps: flips and stunts", 20,
               Place::At({0.5f, 0.5f}, {240, 120}, {0, -10}));
  Sliding(g);
  return g;
}

}  // namespace

void BuildModeScreen(MenuBuild& b) {
  b.records = b.mm->gameObject()->AddComponent<game::LevelRecords>();
  engine::GameObject* modes = Hidden(UiKit::Node(b.root, "ModesPanel", Place::Fill()));
  b.mm->ModesPanel = modes;
  UiKit::Label(modes, "Title", "CHOOSE A MODE", 40, Place::At({0.5f, 1}, {700, 60}, {0, -96}));
  Bind(modes, "Back", "BACK", Place::At({0, 0}, {180, 64}, {30, 30}), kPlain, b.mm,
       &MainMenuController::ModeSelection_To_Vehicleselection, 24);

  engine::GameObject* row =
      UiKit::Node(modes, "ModeTiles", Place::At({0.5f, 0.5f}, {1200, 360}, {0, -20}));
  engine::GameObject* career =
      Tile(row, 0, "CAREER", "30 courses down the park's flumes", kAqua, b);
  engine::GameObject* challenge =
      Tile(row, 1, "CHALLENGE", "Beat the clock and land the flips", kOrange, b);
  engine::GameObject* third =
      Tile(row, 2, "PRO LEAGUE", "The hardest flumes of the park", kPurple, b);
  b.mm->chalangeModeLockImage = Lock(challenge, "Complete 30 career levels");
  b.mm->multiplayerModeLockImage = Lock(third, "Complete 15 challenge levels");
  StuntParkTile(row, b);
  FocusFirst(career->GetComponent<engine::Button>());

  b.mm->Mode1 = career;
  b.mm->Mode2 = challenge;
  b.mm->Mode3 = third;
  b.slides->Mode1 = career;
  b.slides->Mode2 = challenge;
  b.slides->Mode3 = third;

  engine::GameObject* warning =
      Hidden(UiKit::Panel(modes, "UnlockModeWarning", Place::Fill(), kShade)->gameObject());
  engine::GameObject* card =
      UiKit::Panel(warning, "Card", Place::At({0.5f, 0.5f}, {560, 260}), kCard)->gameObject();
  UiKit::Label(card, "Title", "LOCKED", 40, Place::At({0.5f, 1}, {500, 60}, {0, -16}),
               TextAnchor::MiddleCenter, kGold);
  b.mm->unlockModeText =
      UiKit::Label(card, "Text", "", 24, Place::At({0.5f, 0.5f}, {500, 80}, {0, 10}));
  engine::Ref<engine::GameObject> w = warning;
  UiKit::Button(card, "Ok", "OK", Place::At({0.5f, 0}, {200, 60}, {0, 20}), kGo, [w] {
    if (w) w->SetActive(false);
  });
  b.mm->unlockModeWarning = warning;
  // Escape closes the notice first, before it leaves the screen.
  b.mm->closeOnBack.push_back(warning);
}

}  // namespace content::menu
