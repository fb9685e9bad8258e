// The menu's screen changes: each closes the fade cover, waits while it is
// closed, switches the screens and stages, and opens the cover again.
#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TweenPosition.h"
#include "game/LevelSets.h"
#include "game/menus/ControlsScreen.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race_ui/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"

namespace game {

namespace {

// Runs the menu's screen changes from a table: a handler names a ScreenChangeId, BeginChange looks
// up its row and starts RunChange, and that coroutine performs the row's slides, steps and panel
// switches around the closed fade cover. The flag changingScreen_ is shared with LoadLevel and
// Back, so one change or race load runs at a time. Back maps the topmost visible panel to the same
// handlers the buttons use.
void Pop(float delay) {
  if (SoundManager::Instance) SoundManager::Instance->PlayPopSound(delay);
}

void Swoosh(float delay) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySwooshSound(delay);
}

}  // namespace

// Sets the delay before playing, so the tween starts with it, and gives the pop the same delay to
// keep sound and movement together. A missing object or tween means no slide and no pop.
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

// Plays the entry tween backwards and without a pop, so one tween on the object serves both
// directions.
void MainMenuController::CharacterScreenOut() const {
  PlaySlide(CharacterSelection, EaseOutDelay, false, false);
}

void MainMenuController::VehicleScreenIn() const {
  PlaySlide(VehicleSelection, EaseInDelay, true, true);
  // The specs card has its own delay, so it can arrive apart from the selection card; on the way
  // out both share EaseOutDelay.
  PlaySlide(VehicleSpecs, EaseInDelayForButtons + 0.2f, true, true);
}

void MainMenuController::VehicleScreenOut() const {
  PlaySlide(VehicleSelection, EaseOutDelay, false, false);
  PlaySlide(VehicleSpecs, EaseOutDelay, false, false);
}

void MainMenuController::ModesAnimForward() const {
  // The tiles follow each other 0.2 seconds apart: an EaseOutDelay of 0.5 gives 0.7, 0.9 and 1.1.
  // Each swoosh uses its tile's delay.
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
  // The way out is tighter than the way in, with 0.1 seconds between tiles instead of 0.2.
  PlaySlide(Mode2, EaseOutDelay + 0.1f, false, false);
  PlaySlide(Mode1, EaseOutDelay + 0.2f, false, false);
}

// Handlers.

void MainMenuController::PlayButton() {
  ClickSound();
  // Logged only if the change really starts, so presses ignored during another change are not
  // counted.
  if (BeginChange(ScreenChangeId::MMToCS))
    Analytics::Logger().LogEvent("MainMenuEvents", "ButtonClicked", "PlayButton");
}

// The click sounds even when the change is refused; BeginChange logs the refusal, so its result is
// not needed here.
void MainMenuController::Press(ScreenChangeId change) {
  ClickSound();
  BeginChange(change);
}

void MainMenuController::BackToMM() { Press(ScreenChangeId::CSToMM); }
void MainMenuController::CharacterSelection_To_Vehicleselection() { Press(ScreenChangeId::CSToVS); }
void MainMenuController::CharacterSelection_To_LevelSelection() { Press(ScreenChangeId::CSToLS); }
void MainMenuController::VehicleSelection_To_CharacetrSelection() { Press(ScreenChangeId::VSToCS); }
void MainMenuController::VehicleSelection_To_ModesSelection() {
  Press(ScreenChangeId::VSToModeSelection);
}
void MainMenuController::VehicleSelection_To_LevelSelection() { Press(ScreenChangeId::VSToLS); }
void MainMenuController::ModeSelection_To_Vehicleselection() {
  Press(ScreenChangeId::ModeSelectionToVS);
}
void MainMenuController::LevelSelection_To_Modeselection() {
  Press(ScreenChangeId::LSToModeSelection);
}
void MainMenuController::LevelSelection_To_Vehicleselection() { Press(ScreenChangeId::LSToVS); }
// Despite its prefix, MSToVS leaves the main menu: its row hides MMPanel and MainMenuObjects.
void MainMenuController::MainMenu_To_Vehicleselection() { Press(ScreenChangeId::MSToVS); }
void MainMenuController::SelectMissionButtonClicked() { Press(ScreenChangeId::LSToMiS); }
void MainMenuController::SelectMissionBackButtonClicked() { Press(ScreenChangeId::MiSToLS); }

void MainMenuController::LoadLevel(int levelno) {
  // Shares the flag with the screen changes, so a race cannot start loading halfway through a
  // switch of panels.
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
  // Ignored while a change runs, because the panels tested below may be about to switch.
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
  // Searched from the end, so of several visible entries the one listed last closes first, and one
  // press closes one panel.
  for (auto it = closeOnBack.rbegin(); it != closeOnBack.rend(); ++it) {
    if (!shown(*it)) continue;
    (*it)->SetActive(false);
    return;
  }
  // The order of these tests matters: settings and the market come before the screens, so with
  // settings open over the main menu, Back closes settings and does not reach onBackFromMainMenu.
  if (shown(controlsPanel)) {
    if (auto* controls = controlsPanel->GetComponent<ControlsScreen>()) controls->Discard();
  } else if (shown(settingsPanel)) {
    // Leaving by the back key counts as DISCARD, so unsaved edits are replaced by the stored
    // values.
    DiscardSettings();
  } else if (shown(MarketPanel)) {
    MarketPanelClose();
  } else if (shown(MiSPanel)) {
    SelectMissionBackButtonClicked();
  } else if (shown(LSPanel) || shown(LSPanelChallangeMode) || shown(LSPanelMultiPlayereMode)) {
    // The three level rows share one way back, since the LSToModeSelection row hides all of their
    // panels.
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

namespace {

// Whether the vehicle stage is being browsed once the cover opens.
enum class Browsing { Keep, Vehicle, NotVehicle };

using M = MainMenuController;

void EquippedRider(M& m) { m.ShowEquippedCharacter(); }
void EquippedVehicle(M& m) { m.ShowEquippedVehicle(); }

// The stage keeps the browsed rider or vehicle, unless it was only lent for a trial.
void LeaveRiders(M& m) {
  // The trial check comes first, so the info below is taken from whatever current id it leaves.
  // Ids count from 1 and the info call takes one less: id 3 passes 2.
  if (engine::Prefs::HasKey(PrefKeys::TrialCharacter)) m.ShowEquippedCharacter();
  m.Setcharacetrinfo(m.CharactercurrentItemId - 1);
}

// The vehicle counterpart of LeaveRiders, with the same order and the same step from id to index.
void LeaveVehicles(M& m) {
  if (engine::Prefs::HasKey(PrefKeys::TrialVehicle)) m.ShowEquippedVehicle();
  m.SetItemInfo(m.currentItemId - 1);
}

void RiderIcons(M& m) {
  m.SetCharacterLockImage();
  m.SetCharacterSelectedIcon();
}

void VehicleIcons(M& m) {
  m.SetVehicleLockImage();
  m.SetVehicleSelectedIcon();
}

// Only the career row is reached from the rider and vehicle screens.
void CareerRow(M&) { M::modeType = 0; }

void CareerRowScrolled(M& m) {
  M::modeType = 0;
  // At least 1, so an empty level list does not divide by zero. With 20 levels and 6 unlocked the
  // target is 5 / 20 = 0.25; with 1 unlocked it is 0.
  const float buttons = static_cast<float>(std::max<std::size_t>(1, m.levels.size()));
  m.targetLevelsScrollerPosition = static_cast<float>(m.LevelsUnlocked - 1) / buttons;
  m.startLerpForLevelSelection(true);
}

// A row opened from the modes scrolls towards its last open level.
void ScrollTowards(M& m, int unlocked) {
  // Divides by the fixed set size, not by the number of level buttons as CareerRowScrolled does.
  m.targetLevelsScrollerPosition =
      static_cast<float>(unlocked - 1) / static_cast<float>(kLevelsPerSet);
}

// Leaves modeType alone, unlike the steps that reach the career row from the rider and vehicle
// screens.
void CareerFromModes(M& m) {
  ScrollTowards(m, m.LevelsUnlocked);
  m.startLerpForLevelSelection(true);
}

void ChallengeFromModes(M& m) {
  ScrollTowards(m, m.LevelsUnlockedChallangeMode);
  m.startLerpForChallangeLevelSelection(true);
  // Asked for last, once the row has its scroll target and the scroll has been started.
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial(5);
}

void ThirdFromModes(M& m) {
  ScrollTowards(m, m.LevelsUnlockedMultiplayereMode);
  m.startLerpForMultiplayerLevelSelection(true);
}

// Stops all three scrolls, because the change back to the modes does not record which row was
// open.
void RowsStill(M& m) {
  m.startLerpForLevelSelection(false);
  m.startLerpForChallangeLevelSelection(false);
  m.startLerpForMultiplayerLevelSelection(false);
}

}  // namespace

// One screen change: the fade cover closes (while the screen's elements slide away), it
// waits closed, the screens switch, it opens, and the new screen's elements slide in.
struct MainMenuController::ScreenChange {
  using Step = void (*)(MainMenuController&);
  using Slide = void (MainMenuController::*)() const;
  using Screens = std::array<engine::Ref<engine::GameObject> MainMenuController::*, 3>;
  // Also the name the coroutine is started under and the one logged when the change is refused.
  const char* name;
  Slide out = nullptr;     // as the cover closes
  Step closing = nullptr;  // under the closing cover
  Step closed = nullptr;   // once it is closed, before the screens switch
  // Up to three panels, as pointers to the controller's members. Unused places are null and
  // SwitchScreens skips them.
  Screens hide{};
  Screens show{};
  // Keep leaves inVehicleSelection as it was, so a row that says nothing does not alter it.
  Browsing browsing = Browsing::Keep;
  Step opened = nullptr;  // as the cover opens
  Slide in = nullptr;
};

// The table is static, so the returned reference stays valid while RunChange is suspended. A new
// change needs an id and a row at the same position.
const MainMenuController::ScreenChange& MainMenuController::ChangeOf(ScreenChangeId id) {
  constexpr Browsing kVehicle = Browsing::Vehicle, kNotVehicle = Browsing::NotVehicle;
  constexpr ScreenChange::Slide riderIn = &M::CharacterScreenIn, riderOut = &M::CharacterScreenOut,
                                vehicleIn = &M::VehicleScreenIn, vehicleOut = &M::VehicleScreenOut,
                                modesIn = &M::ModesAnimForward, modesOut = &M::ModesAnimReverese;
  // In the order of ScreenChangeId.
  // clang-format off
  static const ScreenChange changes[] = {
      {.name = "MMToCS", .closing = EquippedRider,
       .hide = {&M::MMPanel, &M::MainMenuObjects},
       .show = {&M::CSPanel},
       .opened = RiderIcons, .in = riderIn},
      {.name = "CSToMM", .out = riderOut, .closing = EquippedRider,
       .hide = {&M::CSPanel},
       .show = {&M::MMPanel, &M::MainMenuObjects}},
      {.name = "CSToVS", .out = riderOut, .closed = LeaveRiders,
       .hide = {&M::CSPanel, &M::CharacterSelectionContainer},
       .show = {&M::itemsContainer, &M::VSPanel},
       .browsing = kVehicle, .opened = VehicleIcons, .in = vehicleIn},
      {.name = "CSToLS", .closed = EquippedRider,
       .hide = {&M::CSPanel, &M::CharacterSelectionContainer, &M::statusBar},
       .show = {&M::LSPanel},
       .opened = CareerRow},
      {.name = "VSToCS", .out = vehicleOut, .closed = EquippedVehicle,
       .hide = {&M::VSPanel, &M::itemsContainer},
       .show = {&M::CharacterSelectionContainer, &M::CSPanel},
       .browsing = kNotVehicle, .in = riderIn},
      {.name = "VSToModeSelection", .out = vehicleOut, .closed = LeaveVehicles,
       .hide = {&M::VSPanel, &M::itemsContainer},
       .show = {&M::ModesPanel},
       .browsing = kNotVehicle, .in = modesIn},
      {.name = "VSToLS", .closed = EquippedVehicle,
       .hide = {&M::VSPanel, &M::itemsContainer, &M::statusBar},
       .show = {&M::LSPanel},
       .browsing = kNotVehicle, .opened = CareerRowScrolled},
      {.name = "ModeSelectionToVS", .out = modesOut,
       .hide = {&M::ModesPanel},
       .show = {&M::itemsContainer, &M::VSPanel, &M::statusBar},
       .browsing = kVehicle, .in = vehicleIn},
      // The mode buttons slide away as the mode is pressed, before the change starts.
      {.name = "ModeSelectionToLS", .closed = EquippedVehicle,
       .hide = {&M::ModesPanel, &M::itemsContainer, &M::statusBar},
       .show = {&M::LSPanel},
       .browsing = kNotVehicle, .opened = CareerFromModes},
      {.name = "ModeSelectionToLSChallangeMode", .closed = EquippedVehicle,
       .hide = {&M::ModesPanel, &M::itemsContainer, &M::statusBar},
       .show = {&M::LSPanelChallangeMode},
       .browsing = kNotVehicle, .opened = ChallengeFromModes},
      {.name = "ModeSelectionToLSMultiplayerMode", .closed = EquippedVehicle,
       .hide = {&M::ModesPanel, &M::itemsContainer, &M::statusBar},
       .show = {&M::LSPanelMultiPlayereMode},
       .browsing = kNotVehicle, .opened = ThirdFromModes},
      {.name = "LSToModeSelection",
       .hide = {&M::LSPanel, &M::LSPanelChallangeMode, &M::LSPanelMultiPlayereMode},
       .show = {&M::itemsContainer, &M::ModesPanel, &M::statusBar},
       .browsing = kVehicle, .opened = RowsStill, .in = modesIn},
      // The vehicle cards left with a slide-out on the way to the row: they come back.
      {.name = "LSToVS",
       .hide = {&M::LSPanel},
       .show = {&M::itemsContainer, &M::VSPanel, &M::statusBar},
       .browsing = kVehicle, .in = vehicleIn},
      {.name = "LSToCS",
       .hide = {&M::LSPanel},
       .show = {&M::CharacterSelectionContainer, &M::CSPanel},
       .in = riderIn},
      {.name = "LSToMiS", .hide = {&M::LSPanel}, .show = {&M::MiSPanel}},
      {.name = "MiSToLS", .hide = {&M::MiSPanel}, .show = {&M::LSPanel}},
      // The vehicle cards wait off screen until they first slide in.
      {.name = "MSToVS", .closed = EquippedRider,
       .hide = {&M::MMPanel, &M::MainMenuObjects, &M::CharacterSelectionContainer},
       .show = {&M::statusBar, &M::itemsContainer, &M::VSPanel},
       .browsing = kVehicle, .in = vehicleIn},
  };
  // clang-format on
  static_assert(std::size(changes) == static_cast<std::size_t>(ScreenChangeId::Count));
  // The id is the index. The assertion above catches a missing or extra row but not two rows in
  // the wrong order.
  return changes[static_cast<std::size_t>(id)];
}

void MainMenuController::SwitchScreens(const ScreenChange& change) const {
  // Hiding comes first, so a panel named in both lists would end up shown.
  for (auto screen : change.hide)
    if (screen) Show(this->*screen, false);
  for (auto screen : change.show)
    if (screen) Show(this->*screen, true);
}

// Returns true only if the change was started; a refused change has touched no panel and is not
// queued for later.
bool MainMenuController::BeginChange(ScreenChangeId id) {
  const ScreenChange& change = ChangeOf(id);
  if (changingScreen_) {
    engine::Log(std::string("Menu: ") + change.name + " ignored, a screen change is running");
    return false;
  }
  // Raised before the coroutine starts, so nothing its first steps call can begin a second change.
  // RunChange lowers it at its end.
  changingScreen_ = true;
  StartCoroutine(change.name, RunChange(change));
  return true;
}

// For CSToVS this means: the rider card slides out as the cover closes, LeaveRiders runs after the
// wait, the panels switch, the cover opens, the flag turns to vehicle, the icons are set and the
// vehicle cards slide in.
engine::Routine MainMenuController::RunChange(const ScreenChange& change) {
  if (change.out) (this->*change.out)();
  // ToggleFade flips the cover, so each run must call it exactly twice; an early exit between the
  // two calls would leave the cover closed.
  ToggleFade();
  if (change.closing) change.closing(*this);
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  // Runs while the old panels are still on but hidden by the cover, so changes to the stage are
  // not seen.
  if (change.closed) change.closed(*this);
  SwitchScreens(change);
  ToggleFade();
  // Set before the opened step and the slide-in, so both already find the new value.
  if (change.browsing != Browsing::Keep) inVehicleSelection = change.browsing == Browsing::Vehicle;
  if (change.opened) change.opened(*this);
  if (change.in) (this->*change.in)();
  // There is no wait after the second toggle, so presses count again as soon as the cover starts
  // to open.
  changingScreen_ = false;
}

// Does not lower changingScreen_, so screen changes, the back key and further race presses stay
// blocked while the scene loads.
engine::Routine MainMenuController::LoadingLevel(int levelno) {
  ToggleFade();
  co_await engine::WaitForSeconds{fadePanelAnimationDelay};
  // The cover opens again before the load, since the loading panel has to be visible during the
  // wait.
  ToggleFade();
  // The tips line stays on: the wait for the race is when a player reads them.
  Show(loading, true);
  // Keeps the loading panel up for two seconds before the load is even requested, however quick
  // the load itself is.
  co_await engine::WaitForSeconds{2.0f};
  engine::Engine::Get().LoadSceneAsync(levelno);
}

}  // namespace game
