// The settings a desktop player expects beside the panel's three: the music and
// sound volumes, full screen, and the CONTROLS screen. Volumes are heard at once
// while a slider moves; SAVE stores them, DISCARD goes back to the stored ones.
#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/ControlsScreen.h"
#include "game/menus/DesktopSettings.h"
#include "game/menus/MainMenuController.h"

namespace game {

namespace {

int VolumeFrom(float slider) {
  if (std::isnan(slider)) return 0;
  return std::clamp(static_cast<int>(std::lround(slider)), 0, DesktopSettings::kVolumeMax);
}

void ShowVolume(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& text,
                int volume) {
  if (slider) slider->SetValueWithoutNotify(static_cast<float>(volume));
  if (text) text->text = std::to_string(volume);
}

}  // namespace

void MainMenuController::SetMusicVolume(float volume) {
  musicVolume = VolumeFrom(volume);
  ShowVolume(nullptr, musicVolumeText, musicVolume);
  DesktopSettings::ApplyVolumes(musicVolume, soundVolume);
}

void MainMenuController::SetSoundVolume(float volume) {
  soundVolume = VolumeFrom(volume);
  ShowVolume(nullptr, soundVolumeText, soundVolume);
  DesktopSettings::ApplyVolumes(musicVolume, soundVolume);
}

void MainMenuController::ToggleFullScreenSetting() { ToggleFullScreenSetting(!fullScreen); }

void MainMenuController::ToggleFullScreenSetting(bool isOn) {
  fullScreen = isOn;
  Show(fullScreenToggle, fullScreen);
}

void MainMenuController::ShowControls() {
  ClickSound();
  if (!controlsPanel) return;
  if (auto* controls = controlsPanel->GetComponent<ControlsScreen>()) controls->Open();
}

void MainMenuController::ShowDesktopSettings() {
  // F11 may have changed the window since the last save.
  ToggleFullScreenSetting(engine::Screen::fullScreen());
  ShowVolume(musicVolumeSlider, musicVolumeText, musicVolume);
  ShowVolume(soundVolumeSlider, soundVolumeText, soundVolume);
}

void MainMenuController::SaveDesktopSettings() {
  DesktopSettings::StoreVolumes(musicVolume, soundVolume);
  DesktopSettings::ApplyVolumes(musicVolume, soundVolume);
  DesktopSettings::StoreFullScreen(fullScreen);
  if (fullScreen != engine::Screen::fullScreen()) engine::Screen::SetFullScreen(fullScreen);
}

void MainMenuController::DiscardDesktopSettings() {
  musicVolume = DesktopSettings::StoredMusicVolume();
  soundVolume = DesktopSettings::StoredSoundVolume();
  DesktopSettings::ApplyVolumes(musicVolume, soundVolume);
  fullScreen = engine::Screen::fullScreen();
}

}  // namespace game
