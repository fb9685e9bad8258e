// The settings panel: graphics quality (with its frame height), music, and the
// vertical control axis. Edits take effect only on SAVE; DISCARD restores the stored values.
#include <algorithm>
#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TweenPosition.h"
#include "game/menus/FrameHeights.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/KeyBindings.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"

namespace game {

namespace {

bool ReadMusic() {
  std::string text = engine::Prefs::GetString(PrefKeys::Music, PrefDefaults::Music);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "false") return false;
  if (text != "true") engine::Log("Settings: stored Music \"" + text + "\" is not a boolean; on");
  return true;
}

bool ReadGhost() { return engine::Prefs::GetInt(PrefKeys::Ghost, PrefDefaults::Ghost) != 0; }

int ReadGraphics() {
  const int stored = engine::Prefs::GetInt(PrefKeys::Graphics, PrefDefaults::GraphicsAtMenuStart());
  const int level = std::clamp(stored, 0, 2);
  if (level != stored)
    engine::Log("Settings: stored Graphics " + std::to_string(stored) + " is outside 0..2; using " +
                std::to_string(level));
  return level;
}

}  // namespace

void MainMenuController::ReadStoredSettings() {
  graphicsQuality = ReadGraphics();
  music = ReadMusic();
  const int axis =
      engine::Prefs::GetInt(PrefKeys::YAxisInvertMultiplier, PrefDefaults::YAxisInvertMultiplier);
  if (axis == 1) invertYAxis = false;
  if (axis == -1) invertYAxis = true;
  ghost = ReadGhost();
}

void MainMenuController::LoadSettings() {
  ReadStoredSettings();
  SaveGraphicsSetting();
  SaveMusicSetting();
  SaveInvertYAxisSetting();
  DiscardDesktopSettings();
  KeyBindings::ApplyStored();
}

void MainMenuController::Settings() { Show(settingsPanel, true); }

void MainMenuController::ShowSettings() {
  ClickSound();
  SelectGraphicsSetting(graphicsQuality);
  ToggleMusicSetting(music);
  ToggleInvertYAxisSetting(invertYAxis);
  ToggleGhostSetting(ghost);
  ShowDesktopSettings();
  Show(settingsPanel, true);
  if (engine::TweenPosition* slide = SettingsWindowSlide()) slide->PlayForward();
}

void MainMenuController::SelectGraphicsSetting(int n) {
  graphicsQuality = n;
  for (std::size_t i = 0; i < graphicsLevelButtons.size(); ++i)
    Show(graphicsLevelButtons[i], static_cast<int>(i) == n);
}

void MainMenuController::ToggleMusicSetting() { ToggleMusicSetting(!music); }

void MainMenuController::ToggleMusicSetting(bool isOn) {
  music = isOn;
  Show(musicToggle, music);
}

void MainMenuController::ToggleInvertYAxisSetting() { ToggleInvertYAxisSetting(!invertYAxis); }

void MainMenuController::ToggleInvertYAxisSetting(bool isOn) {
  invertYAxis = isOn;
  Show(invertYAxisToggle, invertYAxis);
}

void MainMenuController::ToggleGhostSetting() { ToggleGhostSetting(!ghost); }

void MainMenuController::ToggleGhostSetting(bool isOn) {
  ghost = isOn;
  Show(ghostToggle, ghost);
}

void MainMenuController::SaveGhostSetting() {
  engine::Prefs::SetInt(PrefKeys::Ghost, ghost ? 1 : 0);
}

void MainMenuController::SaveSettings() {
  ClickSound();
  SaveGraphicsSetting();
  SaveMusicSetting();
  SaveInvertYAxisSetting();
  SaveGhostSetting();
  SaveDesktopSettings();
  CloseSettingsWindow();
}

void MainMenuController::DiscardSettings() {
  ClickSound();
  ReadStoredSettings();
  DiscardDesktopSettings();
  CloseSettingsWindow();
}

// The settings window is the panel's first child; it slides in and out.
engine::TweenPosition* MainMenuController::SettingsWindowSlide() const {
  if (!settingsPanel || settingsPanel->transform()->childCount() == 0) return nullptr;
  return settingsPanel->transform()
      ->GetChild(0)
      ->gameObject()
      ->GetComponent<engine::TweenPosition>();
}

// The window slides out; the panel goes off once it has (in real time: a paused race too).
void MainMenuController::CloseSettingsWindow() {
  float seconds = 0.0f;
  if (engine::TweenPosition* slide = SettingsWindowSlide()) {
    slide->PlayReverse();
    seconds = slide->duration;
  }
  StartCoroutine("DisablePanel", DisablePanel(seconds));
}

engine::Routine MainMenuController::DisablePanel(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  Show(settingsPanel, false);
}

void MainMenuController::SaveGraphicsSetting() {
  // AUTO measures again; until the measurement picks, the stored level stays.
  if (graphicsQuality == kAutoQuality) {
    QualityMeasureRequested() = true;
    graphicsQuality = ReadGraphics();
    return;
  }
  // Only a level the game has indexes the marks or sets a height.
  graphicsQuality = std::clamp(graphicsQuality, 0, 2);
  if (!qualityFixedForRun) engine::QualitySettings::SetQualityLevel(graphicsQuality);
  // A screen that reports no height yet has no aspect to keep; a run whose quality the
  // command line fixed keeps the height that quality was started with.
  const int height = FrameHeightFor(graphicsQuality);
  if (height > 0 && engine::Screen::height() > 0 && !frameHeightFixedForRun && !qualityFixedForRun)
    GameManager::SetScreenResolution(height);
  if (!qualityFixedForRun) engine::QualitySettings::SetQualityLevel(graphicsQuality);
  engine::Prefs::SetInt(PrefKeys::Graphics, graphicsQuality);
}

void MainMenuController::SaveMusicSetting() {
  if (musicAudioSource) musicAudioSource->SetEnabled(music);
  if (GamaBgAudioSource) GamaBgAudioSource->SetEnabled(music);
  engine::Prefs::SetString(PrefKeys::Music, music ? "True" : "False");
}

void MainMenuController::SaveInvertYAxisSetting() {
  engine::Prefs::SetInt(PrefKeys::YAxisInvertMultiplier, invertYAxis ? -1 : 1);
}

}  // namespace game
