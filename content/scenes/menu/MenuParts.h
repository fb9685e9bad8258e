#pragma once

#include <string>

#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/IngameTrials.h"
#include "game/menus/LevelRecords.h"

namespace game {
class LevelRecords;
class MainMenuController;
class TweenPositionManager;
class loading;
}  // namespace game

namespace content::menu {

// The game's menu palette.
inline const engine::Vec4 kShade{0.0f, 0.0f, 0.0f, 0.45f};
inline const engine::Vec4 kCard{0.04f, 0.22f, 0.38f, 0.92f};
inline const engine::Vec4 kPlay{0.10f, 0.72f, 0.36f, 1.0f};
inline const engine::Vec4 kAqua{0.05f, 0.55f, 0.80f, 1.0f};
inline const engine::Vec4 kOrange{0.98f, 0.55f, 0.12f, 1.0f};
inline const engine::Vec4 kPlain{0.12f, 0.32f, 0.52f, 1.0f};
inline const engine::Vec4 kLocked{0.35f, 0.38f, 0.42f, 1.0f};
inline const engine::Vec4 kGold{1.0f, 0.84f, 0.10f, 1.0f};
inline const engine::Vec4 kWarn{0.85f, 0.25f, 0.20f, 1.0f};

// What the screen builders share: where the screens go and who drives them.
struct MenuBuild {
  engine::GameObject* canvas = nullptr;  // the menu canvas
  engine::GameObject* root = nullptr;    // the menu root (off while the splash shows)
  game::MainMenuController* mm = nullptr;
  game::TweenPositionManager* slides = nullptr;
  game::loading* splash = nullptr;
  game::LevelRecords* records = nullptr;  // stars and times on the level selection
};

using Handler = void (game::MainMenuController::*)();
using IntHandler = void (game::MainMenuController::*)(int);

// A button that calls one of the menu controller's handlers.
engine::Button* Bind(engine::GameObject* parent, const std::string& name, const std::string& label,
                     const Place& place, const engine::Vec4& color, game::MainMenuController* mm,
                     Handler handler, int fontSize = 26);
engine::Button* BindInt(engine::GameObject* parent, const std::string& name,
                        const std::string& label, const Place& place, const engine::Vec4& color,
                        game::MainMenuController* mm, IntHandler handler, int argument,
                        int fontSize = 26);
// A button whose handler another part of the game fills in later.
engine::Button* UnwiredButton(engine::GameObject* parent, const std::string& name,
                              const std::string& label, const Place& place,
                              const engine::Vec4& color, int fontSize = 22);
// Makes a TRY button start a one-race trial of that kind after a video (the trial
// component goes on the button, so a cloned button asks for its own level).
void Trial(engine::Button* button, game::IngameTrials::Trial kind);
// Marks the button the keyboard focus starts on when its screen shows.
void FocusFirst(engine::Button* button);
// A widget that slides with a position tween the slide-in layout prepares.
engine::GameObject* Sliding(engine::GameObject* g, float delay = 0.0f);
engine::GameObject* Hidden(engine::GameObject* g);
// A gold five-pointed star on transparent ground (the records' star icon).
engine::Sprite StarSprite();
// A star icon with the set's star total ("6/90") beside it.
engine::Text* StarTotal(engine::GameObject* parent, const std::string& name, const Place& place,
                        int fontSize);

// A level button's record: three stars across its top and the best time along its
// foot, all hidden until the records show them.
game::LevelRecords::ButtonRecord AddButtonRecord(engine::Button* button);

// One builder per screen, each in its own file.
void BuildStatusBar(MenuBuild& b);
void BuildMainMenuScreen(MenuBuild& b);
void BuildCharacterScreen(MenuBuild& b);
void BuildVehicleScreen(MenuBuild& b);
void BuildModeScreen(MenuBuild& b);
void BuildLevelRows(MenuBuild& b);
void BuildMissionScreen(MenuBuild& b);
void BuildMarketPanel(MenuBuild& b);
void BuildSettingsPanel(MenuBuild& b);
// The CONTROLS screen, over the settings panel in place of its window.
void BuildControlsPanel(MenuBuild& b, engine::GameObject* settingsPanel,
                        engine::GameObject* settingsWindow);
void BuildLoadingPanel(MenuBuild& b);
void BuildNotices(MenuBuild& b);
void BuildFadeCover(MenuBuild& b);
// The 3D stages: the rider podium, the vehicle podium and the main menu's scenery.
void BuildStages(MenuBuild& b);
// The start-up splash and the consent question, each on a canvas of its own.
void BuildSplash(MenuBuild& b);
void BuildConsentDialog(MenuBuild& b);

}  // namespace content::menu
