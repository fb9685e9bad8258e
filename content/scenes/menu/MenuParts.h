#pragma once

#include <string>

#include "content/kit/Palette.h"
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

// The screens' palette.
using kit::kAqua;
using kit::kCard;
using kit::kDeep;
using kit::kGem;
using kit::kGo;
using kit::kGold;
using kit::kLocked;
using kit::kNight;
using kit::kOrange;
using kit::kPlain;
using kit::kPurple;
using kit::kShade;
using kit::kWarn;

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
