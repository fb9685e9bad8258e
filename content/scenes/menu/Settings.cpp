// The settings window: quality (LOW, MEDIUM, HIGH), music, the vertical axis, the ghost,
// SAVE and DISCARD.
#include "content/scenes/menu/MenuParts.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"

namespace content::menu {

using engine::TextAnchor;
using game::MainMenuController;

namespace {

// A mark that shows on a choice while it is the chosen one.
engine::GameObject* Mark(engine::GameObject* on, const std::string& text) {
  return UiKit::Label(on, "Mark", text, 18, Place::At({0.5f, 0}, {200, 24}, {0, -26}),
                      TextAnchor::MiddleCenter, kGold)
      ->gameObject();
}

}  // namespace

void BuildSettingsPanel(MenuBuild& b) {
  engine::GameObject* panel =
      Hidden(UiKit::Panel(b.root, "SettingsPanel", Place::Fill(), kShade)->gameObject());
  b.mm->settingsPanel = panel;
  // The sliding window is the panel's first child; it waits below the screen.
  engine::GameObject* window =
      UiKit::Panel(panel, "Window", Place::At({0.5f, 0.5f}, {700, 600}), kCard)->gameObject();
  window->transform()->SetLocalPosition({0.0f, -720.0f, 0.0f});
  auto* slide = window->AddComponent<engine::TweenPosition>();
  slide->ease = engine::Ease::OutQuad;
  slide->ignoreTimeScale = true;
  slide->SetEnabled(false);
  b.slides->SettingsObject = window;

  UiKit::Label(window, "Title", "SETTINGS", 44, Place::At({0.5f, 1}, {600, 70}, {0, -16}));
  UiKit::Label(window, "QualityCaption", "Graphics", 26, Place::At({0, 1}, {200, 40}, {40, -110}),
               TextAnchor::MiddleLeft);
  const char* names[] = {"LOW", "MEDIUM", "HIGH"};
  for (int level = 0; level < 3; ++level) {
    engine::Button* choice =
        BindInt(window, std::string("Quality") + names[level], names[level],
                Place::At({0, 1}, {140, 56}, {250.0f + 150.0f * level, -102}), kPlain, b.mm,
                &MainMenuController::SelectGraphicsSetting, level, 22);
    b.mm->graphicsLevelButtons.push_back(Mark(choice->gameObject(), "CHOSEN"));
  }

  UiKit::Label(window, "MusicCaption", "Music", 26, Place::At({0, 1}, {200, 40}, {40, -210}),
               TextAnchor::MiddleLeft);
  engine::Button* musicButton =
      Bind(window, "Music", "ON / OFF", Place::At({0, 1}, {200, 56}, {250, -202}), kPlain, b.mm,
           static_cast<Handler>(&MainMenuController::ToggleMusicSetting), 22);
  b.mm->musicToggle = Mark(musicButton->gameObject(), "MUSIC ON");

  UiKit::Label(window, "AxisCaption", "Invert up/down", 26,
               Place::At({0, 1}, {220, 40}, {40, -310}), TextAnchor::MiddleLeft);
  engine::Button* axisButton =
      Bind(window, "InvertY", "ON / OFF", Place::At({0, 1}, {200, 56}, {250, -302}), kPlain, b.mm,
           static_cast<Handler>(&MainMenuController::ToggleInvertYAxisSetting), 22);
  b.mm->invertYAxisToggle = Mark(axisButton->gameObject(), "INVERTED");

  UiKit::Label(window, "GhostCaption", "Ghost", 26, Place::At({0, 1}, {220, 40}, {40, -410}),
               TextAnchor::MiddleLeft);
  engine::Button* ghostButton =
      Bind(window, "Ghost", "ON / OFF", Place::At({0, 1}, {200, 56}, {250, -402}), kPlain, b.mm,
           static_cast<Handler>(&MainMenuController::ToggleGhostSetting), 22);
  b.mm->ghostToggle = Mark(ghostButton->gameObject(), "GHOST ON");

  engine::Button* save = Bind(window, "Save", "SAVE", Place::At({0.5f, 0}, {220, 70}, {130, 30}),
                              kPlay, b.mm, &MainMenuController::SaveSettings, 30);
  FocusFirst(save);
  Bind(window, "Discard", "DISCARD", Place::At({0.5f, 0}, {220, 70}, {-130, 30}), kWarn, b.mm,
       &MainMenuController::DiscardSettings, 26);
}

}  // namespace content::menu
