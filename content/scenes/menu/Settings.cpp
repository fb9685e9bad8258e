// The settings window: quality (LOW, MEDIUM, HIGH), music and its volume, the sound
// volume, the vertical axis, full screen, the ghost, the CONTROLS screen, SAVE and DISCARD.
#include "content/scenes/menu/MenuParts.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/menus/FrameHeights.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/TweenPositionManager.h"

namespace content::menu {

using engine::TextAnchor;
using game::MainMenuController;

namespace {

// Rows of the window, from its top edge.
constexpr float kQualityRow = -85, kMusicRow = -155, kSoundRow = -225, kAxisRow = -295,
                kGhostRow = -365, kControlsRow = -435;
// Left edge of the control column. A caption starts at 40 and is 210 wide, so it ends exactly
// here.
constexpr float kControlX = 250;
const engine::Vec4 kDark{0.05f, 0.10f, 0.16f, 1.0f};

// Covers a choice while it is the chosen one: the highlighted face of the button.
engine::GameObject* Mark(engine::GameObject* on, const std::string& text, const engine::Vec4& color,
                         const engine::Vec4& textColor) {
  // The face is a child filling the button, so it hides the plain caption underneath. Neither it
  // nor its text may take raycasts, or the covered button would stop receiving clicks.
  engine::Image* face = UiKit::Panel(on, "Mark", Place::Fill(), color);
  face->raycastTarget = false;
  engine::Text* label = UiKit::Label(face->gameObject(), "Text", text, 22, Place::Fill(),
                                     TextAnchor::MiddleCenter, textColor);
  label->raycastTarget = false;
  return face->gameObject();
}

// Captions are 40 high beside controls 56 high, so the drop of 8 centres them on the row: (56 -
// 40) / 2 = 8.
void Caption(engine::GameObject* window, const std::string& name, const std::string& text,
             float row, float x = 40) {
  UiKit::Label(window, name, text, 26, Place::At({0, 1}, {210, 40}, {x, row - 8}),
               TextAnchor::MiddleLeft);
}

// OFF on the button; the green ON face covers it while the setting is on.
engine::GameObject* Toggle(engine::GameObject* window, const std::string& name, float x, float row,
                           MainMenuController* mm, Handler handler) {
  // The caller gets the ON face and not the button. Switching off the returned object therefore
  // uncovers OFF and leaves the button clickable.
  engine::Button* b =
      Bind(window, name, "OFF", Place::At({0, 1}, {140, 56}, {x, row}), kPlain, mm, handler, 22);
  return Mark(b->gameObject(), "ON", kGo, {1, 1, 1, 1});
}

using VolumeSetter = void (MainMenuController::*)(float);

// A 0..100 slider with - and + buttons for the keyboard and its value beside it.
void Volume(engine::GameObject* window, const std::string& name, float row, MainMenuController* mm,
            VolumeSetter setter, engine::Ref<engine::Slider>& slider,
            engine::Ref<engine::Text>& value) {
  // The buttons move the volume by 10, so ten presses cover the whole range from 0 to 100.
  constexpr float kStep = 10.0f;
  // From left to right the row holds minus at 410 to 460, the bar at 470 to 730, plus at 740 to
  // 790 and the number from 800. The bar is 24 high, so a drop of 16 centres it against a control
  // 56 high.
  engine::Slider* bar = UiKit::Bar(window, name + "Volume",
                                   Place::At({0, 1}, {260, 24}, {470, row - 16}), kShade, kAqua);
  bar->SetWholeNumbers(true);
  bar->SetMaxValue(100.0f);
  bar->interactable = true;
  engine::Ref<MainMenuController> controller = mm;
  // Added after the range is set, so nothing the set-up does to the slider reaches the
  // controller's setter.
  bar->onValueChanged.AddListener([controller, setter](float v) {
    if (controller) (controller.get()->*setter)(v);
  });
  // slider and value are references to the caller's fields, here the controller's own, so these
  // assignments are how the controller gets hold of both widgets.
  slider = bar;
  engine::Ref<engine::Slider> ref = bar;
  // Builds the click handler for one direction. The step goes through the slider and not straight
  // to the setter, which keeps the bar as the single holder of the value.
  auto nudge = [ref](float by) {
    return [ref, by] {
      if (ref) ref->SetValue(ref->value() + by);
    };
  };
  UiKit::Button(window, name + "Down", "-", Place::At({0, 1}, {50, 50}, {410, row - 3}), kPlain,
                nudge(-kStep));
  UiKit::Button(window, name + "Up", "+", Place::At({0, 1}, {50, 50}, {740, row - 3}), kPlain,
                nudge(kStep));
  value = UiKit::Label(window, name + "VolumeValue", "100", 24,
                       Place::At({0, 1}, {70, 40}, {800, row - 8}), TextAnchor::MiddleLeft);
}

engine::GameObject* SlidingWindow(MenuBuild& b, engine::GameObject* panel) {
  engine::GameObject* window =
      UiKit::Panel(panel, "Window", Place::At({0.5f, 0.5f}, {900, 660}), kCard)->gameObject();
  // Replaces the centred position given above. The window is 660 high, so its top edge waits at
  // -720 + 330 = -390 from the panel's centre.
  window->transform()->SetLocalPosition({0.0f, -720.0f, 0.0f});
  auto* slide = window->AddComponent<engine::TweenPosition>();
  slide->ease = engine::Ease::OutQuad;
  // Lets the window slide even while the game's time scale is zero.
  slide->ignoreTimeScale = true;
  slide->SetEnabled(false);
  // The slide manager needs this window to move it, so b.slides must be set before the settings
  // are built.
  b.slides->SettingsObject = window;
  return window;
}

void QualityRow(MenuBuild& b, engine::GameObject* window) {
  Caption(window, "QualityCaption", "Graphics", kQualityRow);
  // AUTO (the fourth) measures which of the three this machine holds 60 fps at.
  const char* names[] = {"LOW", "MEDIUM", "HIGH", "AUTO"};
  // The index is both the place in names and the number passed to SelectGraphicsSetting, so names
  // needs an entry for every level up to kAutoQuality. The buttons start at 250, 400, 550 and 700,
  // and the last one ends at 840 inside the 900 wide window.
  for (int level = 0; level <= game::kAutoQuality; ++level) {
    engine::Button* choice =
        BindInt(window, std::string("Quality") + names[level], names[level],
                Place::At({0, 1}, {140, 56}, {kControlX + 150.0f * level, kQualityRow}), kPlain,
                b.mm, &MainMenuController::SelectGraphicsSetting, level, 22);
    // Despite the field's name, these are the gold marks and not the buttons. They are pushed in
    // level order, so an entry's index is its quality level.
    b.mm->graphicsLevelButtons.push_back(Mark(choice->gameObject(), names[level], kGold, kDark));
  }
}

}  // namespace

// Needs b.root, b.mm and b.slides. The shade fills the screen and stays in place while the window
// on it slides, and the controller receives the toggles' ON faces, the sliders and their number
// labels.
void BuildSettingsPanel(MenuBuild& b) {
  engine::GameObject* panel =
      Hidden(UiKit::Panel(b.root, "SettingsPanel", Place::Fill(), kShade)->gameObject());
  b.mm->settingsPanel = panel;
  // The sliding window is the panel's first child; it waits below the screen.
  engine::GameObject* window = SlidingWindow(b, panel);
  UiKit::Label(window, "Title", "SETTINGS", 44, Place::At({0.5f, 1}, {600, 64}, {0, -10}));
  QualityRow(b, window);

  Caption(window, "MusicCaption", "Music", kMusicRow);
  b.mm->musicToggle = Toggle(window, "Music", kControlX, kMusicRow, b.mm,
                             static_cast<Handler>(&MainMenuController::ToggleMusicSetting));
  Volume(window, "Music", kMusicRow, b.mm, &MainMenuController::SetMusicVolume,
         b.mm->musicVolumeSlider, b.mm->musicVolumeText);
  Caption(window, "SoundCaption", "Sound", kSoundRow);
  Volume(window, "Sound", kSoundRow, b.mm, &MainMenuController::SetSoundVolume,
         b.mm->soundVolumeSlider, b.mm->soundVolumeText);

  Caption(window, "AxisCaption", "Invert up/down", kAxisRow);
  b.mm->invertYAxisToggle =
      Toggle(window, "InvertY", kControlX, kAxisRow, b.mm,
             static_cast<Handler>(&MainMenuController::ToggleInvertYAxisSetting));
  // Shares the row with the vertical axis setting, so its caption starts at 470 and its toggle at
  // 660.
  Caption(window, "FullScreenCaption", "Full screen", kAxisRow, 470);
  b.mm->fullScreenToggle =
      Toggle(window, "FullScreen", 660, kAxisRow, b.mm,
             static_cast<Handler>(&MainMenuController::ToggleFullScreenSetting));

  // The best run's ghost riding along in races.
  Caption(window, "GhostCaption", "Ghost", kGhostRow);
  b.mm->ghostToggle = Toggle(window, "Ghost", kControlX, kGhostRow, b.mm,
                             static_cast<Handler>(&MainMenuController::ToggleGhostSetting));

  // The width of 290 spans two quality buttons and the gap between them: 140 + 10 + 140.
  Bind(window, "Controls", "CONTROLS", Place::At({0, 1}, {290, 56}, {kControlX, kControlsRow}),
       kAqua, b.mm, &MainMenuController::ShowControls, 24);

  // SAVE and DISCARD mirror each other around the centre line, at 20 to 240 and -240 to -20. The
  // keyboard focus starts on SAVE.
  engine::Button* save = Bind(window, "Save", "SAVE", Place::At({0.5f, 0}, {220, 70}, {130, 24}),
                              kGo, b.mm, &MainMenuController::SaveSettings, 30);
  FocusFirst(save);
  Bind(window, "Discard", "DISCARD", Place::At({0.5f, 0}, {220, 70}, {-130, 24}), kWarn, b.mm,
       &MainMenuController::DiscardSettings, 26);
  // Comes last because it takes both the panel and the finished window, and by now the window
  // already holds its place as the panel's first child.
  BuildControlsPanel(b, panel, window);
}

}  // namespace content::menu
