/*
 * Runs the menu scene's lifecycle and the simple main menu buttons. Awake exposes handlers by
 * name, OnEnable publishes the controller as the shared instance, and Start ends leftover trials,
 * loads the stored state and picks the first screen. From then on Update drives row scrolling, map
 * paging and the stat bars, while FixedUpdate refreshes the energy countdown.
 */
#include "game/menus/MainMenuController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/OpenCloseAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/ShareScreenShot.h"

namespace game {

void MainMenuController::Awake() {
  audio_ = GetComponent<engine::AudioSource>();
  Expose("PlayButton", &MainMenuController::PlayButton);
  Expose("BackToMM", &MainMenuController::BackToMM);
  Expose("StartMission", &MainMenuController::StartMission);
}

void MainMenuController::OnEnable() {
  instance = this;
  Show(model_vehicles, true);
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void MainMenuController::OnDestroy() {
  // Clears the pointer only if it is still this controller's, so a newer one that has already
  // taken over stays published.
  if (instance == this) instance = nullptr;
}

void MainMenuController::Start() {
  // The time scale and the revival count outlive a scene, so both are set back before the menu
  // runs.
  engine::Time::SetTimeScale(1.0f);
  GameManager::NumberOfRevivals = 0;
  // Old trials end before the equipped vehicle and rider are shown further down, so those are
  // shown with the trial state already reset.
  DeleteTrialKeys();
  ResetFreeTrialCharacters();
  ResetFreeTrialVehicles();
  // Has to come before the level buttons are made interactable and before the ModeOpen test, which
  // uses these counters.
  ReadUnlockCounters();
  LoadSettings();
  LoadStatusBarData();
  ToggleFade();
  MakeUnlockedLevelsInteractable();
  ShowEquippedVehicle();
  ShowEquippedCharacter();
  Show(CharacterSelectionContainer, true);
  if (LevelSelection) {
    // The flag is static and would survive into the next menu, so it is used up here; otherwise
    // each later visit would skip the main menu too.
    LevelSelection = false;
    Show(statusBar, false);
    Show(CharacterSelectionContainer, false);
    SetCharacterLockImage();
    SetCharacterSelectedIcon();
    SetVehicleLockImage();
    SetVehicleSelectedIcon();
    Show(itemsContainer, false);
    Show(MMPanel, false);
    Show(MainMenuObjects, false);
    // A set that is locked (the counters were lowered since) would leave every
    // screen off: the main menu is the way back then.
    if (ModeOpen(modeType, LevelsUnlocked, LevelsUnlockedChallangeMode)) {
      SelectModeButton(modeType);
    } else {
      engine::Log("Menu: the level set of the last race is locked; back to the main menu");
      // Falls back to mode 0 and turns on again the main menu parts that were hidden above.
      modeType = 0;
      Show(MMPanel, true);
      Show(MainMenuObjects, true);
      Show(statusBar, true);
      Show(CharacterSelectionContainer, true);
    }
  }
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void MainMenuController::Update() {
  ScrollRows();
  PageMapsByKeys();
  UpdateVehicleStats();
}

// The text is worked out anew on each fixed step from the economy's energy state, so no countdown
// is kept here.
void MainMenuController::FixedUpdate() {
  if (energyRefillTimeLeftText)
    energyRefillTimeLeftText->text =
        EnergyTimeText(EconomyManager::energyBar, EconomyManager::previousEnergyRefillTime);
}

void MainMenuController::DeleteTrialKeys() {
  // A trial lasts one race: whatever trial was pending when the menu opens is over.
  for (const char* key : {PrefKeys::TrialLevel, PrefKeys::TrialCharacter, PrefKeys::TrialVehicle})
    if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
}

void MainMenuController::ClickSound() {
  if (audio_ && Button_Sound) audio_->PlayOneShot(Button_Sound);
}

// An unassigned reference is skipped, so callers can pass optional panels without testing them.
void MainMenuController::Show(const engine::Ref<engine::GameObject>& g, bool on) const {
  if (g) g->SetActive(on);
}

void MainMenuController::ToggleFade() {
  if (!FadePanel) return;
  // This flips the fade rather than setting it, so the result depends on its current state and an
  // extra call would undo the first.
  if (auto* fade = FadePanel->GetComponent<engine::OpenCloseAnimation>()) fade->Toggle();
}

void MainMenuController::RateUsClicked() {
  ClickSound();
  // With no page set nothing opens, but the click is still logged.
  if (!gameStorePage.empty()) engine::Application::OpenURL(gameStorePage);
  Analytics::Logger().LogEvent("MainMenuEvents", "ButtonClicked", "RateUs");
}

void MainMenuController::ShareClicked() {
  ClickSound();
  // Sharing needs a ShareScreenShot object in the scene; without one only the sound and the event
  // remain.
  if (auto* sharer = engine::FindObjectOfType<ShareScreenShot>()) sharer->ShareGame_Simple();
  Analytics::Logger().LogEvent("MainMenuEvents", "ButtonClicked", "ShareClicked");
}

void MainMenuController::MoreApps() {
  ClickSound();
  if (!makerStorePage.empty()) engine::Application::OpenURL(makerStorePage);
  Analytics::Logger().LogEvent("MainMenuEvents", "ButtonClicked", "MoreApps");
}

void MainMenuController::PrivacyPolicy() { ClickSound(); }

void MainMenuController::CloseApplication() {
  ClickSound();
  engine::Application::Quit();
}

void MainMenuController::PlayButtonSound() { ClickSound(); }

}  // namespace game
