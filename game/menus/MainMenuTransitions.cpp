// The menu's screen changes: each closes the fade cover, waits while it is
// closed, switches the screens and stages, and opens the cover again.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/ControlsScreen.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race_ui/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"

namespace game {

namespace {

void Pop(float delay) {
  if (SoundManager::Instance) SoundManager::Instance->PlayPopSound(delay);
}

void Swoosh(float delay) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySwooshSound(delay);
}

}  // namespace

bool MainMenuController::BeginChange(const char* name, engine::Routine change) {
  if (changingScreen_) {
    engine::Log(std::string("Menu: ") + name + " ignored, a screen change is running");
    return false;
  }
  changingScreen_ = true;
  StartCoroutine(name, Finish(std::move(change)));
  return true;
}

engine::Routine MainMenuController::Finish(engine::Routine change) {
  co_await change;
  changingScreen_ = false;
}

void MainMenuController::PlaySlide(const engine::Ref<engine::GameObject>& g, float delay,
                                   bool forward, bool pop) const {
  if (!g) return;
  auto* tween = g->GetComponent<engine::TweenPosition>();
  if (!tween) return;
  tween->delay = delay;
  tween->Play(forward);
  if (pop) Pop(delay);
}

void MainMenuController::CharacterScreenIn() const {
  PlaySlide(CharacterSelection, EaseInDelay, true, true);
}

void MainMenuController::CharacterScreenOut() const {
  PlaySlide(CharacterSelection, EaseOutDelay, false, false);
}

void MainMenuController::VehicleScreenIn() const {
  PlaySlide(VehicleSelection, EaseInDelay, true, true);
  PlaySlide(VehicleSpecs, EaseInDelayForButtons + 0.2f, true, true);
}

void MainMenuController::VehicleScreenOut() const {
  PlaySlide(VehicleSelection, EaseOutDelay, false, false);
  PlaySlide(VehicleSpecs, EaseOutDelay, false, false);
}

void MainMenuController::ModesAnimForward() const {
  const float delays[] = {EaseOutDelay + 0.2f, EaseOutDelay + 0.4f, EaseOutDelay + 0.6f};
  const engine::Ref<engine::GameObject>* modes[] = {&Mode1, &Mode2, &Mode3};
  for (int i = 0; i < 3; ++i) {
    PlaySlide(*modes[i], delays[i], true, false);
    Swoosh(delays[i]);
  }
}

void MainMenuController::ModesAnimReverese() const {
  // The last tile in slides out first.
  PlaySlide(Mode3, EaseOutDelay, false, false);
  PlaySlide(Mode2, EaseOutDelay + 0.1f, false, false);
  PlaySlide(Mode1, EaseOutDelay + 0.2f, false, false);
}

// Handlers.

void MainMenuController::PlayButton() {
  ClickSound();
  if (BeginChange("MMToCS", MMToCS()))
    Analytics::Logger().LogEvent("MainMenuEvents", "ButtonClicked", "PlayButton");
}

void MainMenuController::BackToMM() {
  ClickSound();
  BeginChange("CSToMM", CSToMM());
}

void MainMenuController::CharacterSelection_To_Vehicleselection() {
  ClickSound();
  BeginChange("CSToVS", CSToVS());
}

void MainMenuController::CharacterSelection_To_LevelSelection() {
  ClickSound();
  BeginChange("CSToLS", CSToLS());
}

void MainMenuController::VehicleSelection_To_CharacetrSelection() {
  ClickSound();
  BeginChange("VSToCS", VSToCS());
}

void MainMenuController::VehicleSelection_To_ModesSelection() {
  ClickSound();
  BeginChange("VSToModeSelection", VSToModeSelection());
}

void MainMenuController::VehicleSelection_To_LevelSelection() {
  ClickSound();
  BeginChange("VSToLS", VSToLS());
}

void MainMenuController::ModeSelection_To_Vehicleselection() {
  ClickSound();
  BeginChange("ModeSelectionToVS", ModeSelectionToVS());
}

void MainMenuController::LevelSelection_To_Modeselection() {
  ClickSound();
  BeginChange("LSToModeSelection", LSToModeSelection());
}

void MainMenuController::LevelSelection_To_Vehicleselection() {
  ClickSound();
  BeginChange("LSToVS", LSToVS());
}

void MainMenuController::MainMenu_To_Vehicleselection() {
  ClickSound();
  BeginChange("MSToVS", MSToVS());
}

void MainMenuController::SelectMissionButtonClicked() {
  ClickSound();
  BeginChange("LSToMiS", LSToMiS());
}

void MainMenuController::SelectMissionBackButtonClicked() {
  ClickSound();
  BeginChange("MiSToLS", MiSToLS());
}

void MainMenuController::LoadLevel(int levelno) {
  if (changingScreen_) {
    engine::Log("Menu: a race is loading or a screen change runs; press ignored");
    return;
  }
  // Held until the scene is replaced: a second press never loads a second scene.
  changingScreen_ = true;
  StartCoroutine("LoadingLevel", LoadingLevel(levelno));
  ClickSound();
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

// The back key: the way back each screen's own back button offers.
void MainMenuController::Back() {
  if (changingScreen_) return;
  auto shown = [](const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); };
  // A notice or pop-up over the screen goes first: the player is looking at it.
  const engine::Ref<engine::GameObject> notices[] = {
      videoNotAvailable,       Cantbuypanelcoins,   Cantbuypanelgems,    insufficientDiamondsPanel,
      insufficientEnergyPanel, EnergyRefilledPanel, comingSoonItemsPanel};
  for (const auto& notice : notices) {
    if (!shown(notice)) continue;
    notice->SetActive(false);
    return;
  }
  for (auto it = closeOnBack.rbegin(); it != closeOnBack.rend(); ++it) {
    if (!shown(*it)) continue;
    (*it)->SetActive(false);
    return;
  }
  if (shown(controlsPanel)) {
    if (auto* controls = controlsPanel->GetComponent<ControlsScreen>()) controls->Discard();
  } else if (shown(settingsPanel)) {
    DiscardSettings();
  } else if (shown(MarketPanel)) {
    MarketPanelClose();
  } else if (shown(MiSPanel)) {
    SelectMissionBackButtonClicked();
  } else if (shown(LSPanel) || shown(LSPanelChallangeMode) || shown(LSPanelMultiPlayereMode)) {
    LevelSelection_To_Modeselection();
  } else if (shown(ModesPanel)) {
    ModeSelection_To_Vehicleselection();
  } else if (shown(VSPanel)) {
    VehicleSelection_To_CharacetrSelection();
  } else if (shown(CSPanel)) {
    BackToMM();
  } else if (shown(MMPanel) && onBackFromMainMenu) {
    onBackFromMainMenu();
  }
}

// The screen changes.

engine::Routine MainMenuController::MMToCS() {
  ToggleFade();
  ShowEquippedCharacter();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(CSPanel, true);
  Show(MMPanel, false);
  Show(MainMenuObjects, false);
  ToggleFade();
  SetCharacterLockImage();
  SetCharacterSelectedIcon();
  CharacterScreenIn();
}

engine::Routine MainMenuController::CSToMM() {
  CharacterScreenOut();
  ToggleFade();
  ShowEquippedCharacter();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(CSPanel, false);
  Show(MMPanel, true);
  Show(MainMenuObjects, true);
  ToggleFade();
}

engine::Routine MainMenuController::CSToVS() {
  CharacterScreenOut();
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  if (engine::Prefs::HasKey(PrefKeys::TrialCharacter)) ShowEquippedCharacter();
  Setcharacetrinfo(CharactercurrentItemId - 1);
  Show(CSPanel, false);
  Show(itemsContainer, true);
  Show(CharacterSelectionContainer, false);
  Show(VSPanel, true);
  ToggleFade();
  inVehicleSelection = true;
  SetVehicleLockImage();
  SetVehicleSelectedIcon();
  VehicleScreenIn();
}

engine::Routine MainMenuController::CSToLS() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  ShowEquippedCharacter();
  Show(CSPanel, false);
  Show(CharacterSelectionContainer, false);
  Show(LSPanel, true);
  Show(statusBar, false);
  // Only the career row is reached from here.
  modeType = 0;
  ToggleFade();
}

engine::Routine MainMenuController::VSToCS() {
  VehicleScreenOut();
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  ShowEquippedVehicle();
  Show(VSPanel, false);
  Show(itemsContainer, false);
  Show(CharacterSelectionContainer, true);
  Show(CSPanel, true);
  ToggleFade();
  inVehicleSelection = false;
  CharacterScreenIn();
}

engine::Routine MainMenuController::VSToModeSelection() {
  VehicleScreenOut();
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  if (engine::Prefs::HasKey(PrefKeys::TrialVehicle)) ShowEquippedVehicle();
  SetItemInfo(currentItemId - 1);
  Show(VSPanel, false);
  Show(itemsContainer, false);
  Show(ModesPanel, true);
  ToggleFade();
  inVehicleSelection = false;
  ModesAnimForward();
}

engine::Routine MainMenuController::VSToLS() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  ShowEquippedVehicle();
  Show(VSPanel, false);
  Show(itemsContainer, false);
  Show(LSPanel, true);
  Show(statusBar, false);
  modeType = 0;
  const float buttons = static_cast<float>(std::max<std::size_t>(1, levels.size()));
  targetLevelsScrollerPosition = static_cast<float>(LevelsUnlocked - 1) / buttons;
  startLerpForLevelSelection(true);
  ToggleFade();
  inVehicleSelection = false;
}

engine::Routine MainMenuController::ModeSelectionToVS() {
  ModesAnimReverese();
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(ModesPanel, false);
  Show(itemsContainer, true);
  Show(VSPanel, true);
  Show(statusBar, true);
  ToggleFade();
  inVehicleSelection = true;
  VehicleScreenIn();
}

engine::Routine MainMenuController::ModeSelectionToLS(int set) {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  ShowEquippedVehicle();
  Show(ModesPanel, false);
  Show(itemsContainer, false);
  const engine::Ref<engine::GameObject>* panels[] = {&LSPanel, &LSPanelChallangeMode,
                                                     &LSPanelMultiPlayereMode};
  const int counters[] = {LevelsUnlocked, LevelsUnlockedChallangeMode,
                          LevelsUnlockedMultiplayereMode};
  Show(*panels[set], true);
  Show(statusBar, false);
  targetLevelsScrollerPosition = static_cast<float>(counters[set] - 1) / 30.0f;
  lerp_[set] = true;
  ToggleFade();
  inVehicleSelection = false;
  if (set == 1 && AdsManager::Instance) AdsManager::Instance->ShowInterstitial(5);
}

engine::Routine MainMenuController::LSToModeSelection() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(LSPanel, false);
  Show(LSPanelChallangeMode, false);
  Show(LSPanelMultiPlayereMode, false);
  Show(itemsContainer, true);
  Show(ModesPanel, true);
  Show(statusBar, true);
  lerp_[0] = lerp_[1] = lerp_[2] = false;
  ToggleFade();
  inVehicleSelection = true;
  ModesAnimForward();
}

engine::Routine MainMenuController::LSToVS() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(LSPanel, false);
  Show(itemsContainer, true);
  Show(VSPanel, true);
  Show(statusBar, true);
  ToggleFade();
  inVehicleSelection = true;
  // The vehicle cards left with a slide-out on the way here: bring them back.
  VehicleScreenIn();
}

engine::Routine MainMenuController::LSToCS() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(LSPanel, false);
  Show(CharacterSelectionContainer, true);
  Show(CSPanel, true);
  ToggleFade();
  CharacterScreenIn();
}

engine::Routine MainMenuController::LSToMiS() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(LSPanel, false);
  Show(MiSPanel, true);
  ToggleFade();
}

engine::Routine MainMenuController::MiSToLS() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  Show(MiSPanel, false);
  Show(LSPanel, true);
  ToggleFade();
}

engine::Routine MainMenuController::MSToVS() {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  ShowEquippedCharacter();
  Show(MMPanel, false);
  Show(MainMenuObjects, false);
  Show(statusBar, true);
  Show(itemsContainer, true);
  Show(CharacterSelectionContainer, false);
  Show(VSPanel, true);
  ToggleFade();
  inVehicleSelection = true;
  // The vehicle cards wait off screen until they first slide in.
  VehicleScreenIn();
}

engine::Routine MainMenuController::LoadingLevel(int levelno) {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  ToggleFade();
  // The tips line stays on: the wait for the race is when a player reads them.
  Show(loading, true);
  co_await engine::WaitForSeconds{2.0f};
  engine::Engine::Get().LoadSceneAsync(levelno);
}

}  // namespace game
