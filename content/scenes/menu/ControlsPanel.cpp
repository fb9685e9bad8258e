// The CONTROLS screen: a row per action with its keys, the controller's layout for
// reference, RESET TO DEFAULTS, DISCARD and SAVE.
#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Button.h"
#include "game/menus/ControlsScreen.h"
#include "game/menus/MainMenuController.h"

namespace content::menu {

using engine::TextAnchor;
using game::ControlsScreen;

namespace {

// Heights are measured from the window's top edge, with down negative. Row i sits at -96 - 54 * i,
// so the third one is at -204, and with buttons 46 high a gap of 8 is left between rows.
constexpr float kFirstRow = -96, kRowStep = 54;

// The controller keeps its own layout; the screen shows it beside the keys.
constexpr const char* kControllerLines[] = {
    "CONTROLLER",
    "Right trigger, stick up: throttle",
    "Left trigger, stick down: reverse",
    "Stick left / right: flip",
    "A: accelerate   X: reverse",
    "B: brake   Y: checkpoint",
    "Start: pause   Back: restart",
};

// Lays one row per action in enum order. The loop index does double duty: it is what a click hands
// to BeginCapture and it is the position of the row's text in keyTexts, so the two must stay in
// step. Each added action makes the column 54 units longer while the window keeps its height of
// 620.
void ActionRows(engine::GameObject* window, ControlsScreen* screen) {
  engine::Ref<ControlsScreen> ref = screen;
  for (int i = 0; i < game::kControlActionCount; ++i) {
    const float row = kFirstRow - kRowStep * static_cast<float>(i);
    const char* label = game::KeyBindings::Label(static_cast<game::ControlAction>(i));
    engine::Button* b = UiKit::Button(window, std::string("Row") + label, label,
                                      Place::At({0, 1}, {250, 46}, {40, row}), kPlain, [ref, i] {
                                        if (ref) ref->BeginCapture(i);
                                      });
    if (i == 0) FocusFirst(b);
    // The text is made empty, as this builder knows only the action's label and not which keys are
    // bound to it.
    screen->keyTexts.push_back(UiKit::Label(window, std::string("Keys") + label, "", 24,
                                            Place::At({0, 1}, {250, 46}, {310, row}),
                                            TextAnchor::MiddleLeft, kGold));
  }
}

void ControllerLayout(engine::GameObject* window) {
  float row = kFirstRow;
  for (const char* line : kControllerLines) {
    // Only the first pass still has the untouched start value, so the exact float comparison picks
    // out the heading line. Putting a line before "CONTROLLER" in the list would make that one the
    // heading.
    const bool heading = row == kFirstRow;
    UiKit::Label(window, "Pad", line, heading ? 24 : 19, Place::At({0, 1}, {330, 40}, {560, row}),
                 TextAnchor::MiddleLeft, heading ? kGold : engine::Vec4{1, 1, 1, 1});
    row -= 44;
  }
}

}  // namespace

void BuildControlsPanel(MenuBuild& b, engine::GameObject* settingsPanel,
                        engine::GameObject* settingsWindow) {
  engine::GameObject* window = Hidden(
      UiKit::Panel(settingsPanel, "ControlsPanel", Place::At({0.5f, 0.5f}, {900, 620}), kCard)
          ->gameObject());
  // The component has to exist before ActionRows runs, since the rows fill its keyTexts and their
  // click handlers hold a reference to it.
  auto* screen = window->AddComponent<ControlsScreen>();
  screen->settingsWindow = settingsWindow;
  b.mm->controlsPanel = window;
  UiKit::Label(window, "Title", "CONTROLS", 44, Place::At({0.5f, 1}, {600, 60}, {0, -14}));
  ActionRows(window, screen);
  ControllerLayout(window);
  screen->notice = UiKit::Label(window, "Notice", "", 22, Place::At({0.5f, 0}, {840, 40}, {0, 108}),
                                TextAnchor::MiddleCenter, kGold);
  // The three handlers share this reference and test it before each call, so a click does nothing
  // once it has become empty.
  engine::Ref<ControlsScreen> ref = screen;
  UiKit::Button(window, "ResetDefaults", "RESET TO DEFAULTS",
                Place::At({0.5f, 0}, {280, 64}, {-290, 30}), kOrange, [ref] {
                  if (ref) ref->ResetToDefaults();
                });
  UiKit::Button(window, "Discard", "DISCARD", Place::At({0.5f, 0}, {220, 64}, {0, 30}), kWarn,
                [ref] {
                  if (ref) ref->Discard();
                });
  UiKit::Button(window, "Save", "SAVE", Place::At({0.5f, 0}, {220, 64}, {250, 30}), kGo, [ref] {
    if (ref) ref->Save();
  });
}

}  // namespace content::menu
