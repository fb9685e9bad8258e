// Modes and level selection: the mode locks, the three rows of level buttons,
// their decoration and scrolling, the map pages and starting a race.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/OpenCloseAnimation.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuFocusStart.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {

// A counter from the store indexes the rows: keep it within 1..buttons.
int Clamp(int value, std::size_t buttons, const char* key) {
  // The top is at least 1, so the range stays valid for an empty row. With 10 buttons, a stored 0
  // becomes 1 and a stored 14 becomes 10.
  const int top = std::max(1, static_cast<int>(buttons));
  const int clamped = std::clamp(value, 1, top);
  if (clamped != value)
    engine::Log(std::string("Menu: stored ") + key + " " + std::to_string(value) +
                " is outside 1.." + std::to_string(top) + "; using " + std::to_string(clamped));
  return clamped;
}

// unlocked is a count, so 3 enables indexes 0 to 2. Buttons past it are not switched off here and
// keep whatever state they had.
void MakeInteractable(std::vector<engine::Ref<engine::Button>>& row, int unlocked) {
  for (int i = 0; i < unlocked && i < static_cast<int>(row.size()); ++i)
    if (row[static_cast<std::size_t>(i)]) row[static_cast<std::size_t>(i)]->interactable = true;
}

}  // namespace

// The sets open in a chain: set 0 is open from the start, set 1 depends on the career counter and
// set 2 on the challenge counter. An unknown number counts as closed.
bool MainMenuController::ModeOpen(int modenum, int levelsUnlocked, int challangeUnlocked) {
  switch (modenum) {
    case 0:
      return true;
    case 1:
      return levelsUnlocked >= LevelSetOf(1).opensAt;
    case 2:
      return challangeUnlocked >= LevelSetOf(2).opensAt;
    default:
      return false;
  }
}

void MainMenuController::ReadUnlockCounters() {
  LevelsUnlocked = engine::Prefs::GetInt(PrefKeys::LevelsUnlocked, PrefDefaults::LevelsUnlocked);
  LevelsUnlockedChallangeMode =
      engine::Prefs::GetInt(PrefKeys::ChallangeUnlocked, PrefDefaults::ChallangeUnlocked);
  LevelsUnlockedMultiplayereMode =
      engine::Prefs::GetInt(PrefKeys::MultiplayerUnlocked, PrefDefaults::MultiplayerUnlocked);
  // Clamped before the lock test below, so that a stored counter beyond the row's size can't open
  // a mode by itself.
  ClampCounters();
  // Locks are taken away here but not put back, so the scene has to start with them showing.
  if (ModeOpen(1, LevelsUnlocked, LevelsUnlockedChallangeMode)) Show(chalangeModeLockImage, false);
  if (ModeOpen(2, LevelsUnlocked, LevelsUnlockedChallangeMode))
    Show(multiplayerModeLockImage, false);
}

void MainMenuController::ClampCounters() {
  // A scene without rows (tests) keeps the counters within the level count of a set.
  auto buttons = [](const std::vector<engine::Ref<engine::Button>>& row) {
    // The fallback keeps the upper limit meaningful: an empty row would otherwise pull each
    // counter down to 1.
    return row.empty() ? std::size_t{kLevelsPerSet} : row.size();
  };
  LevelsUnlocked = Clamp(LevelsUnlocked, buttons(levels), PrefKeys::LevelsUnlocked);
  LevelsUnlockedChallangeMode =
      Clamp(LevelsUnlockedChallangeMode, buttons(levelsChallangeMode), PrefKeys::ChallangeUnlocked);
  LevelsUnlockedMultiplayereMode =
      Clamp(LevelsUnlockedMultiplayereMode, buttons(levelsMultiplayerMode),
            PrefKeys::MultiplayerUnlocked);
}

// Expects clamped counters from ReadUnlockCounters, and has to run before DecorateRow, which takes
// a button that isn't interactable for a locked level.
void MainMenuController::MakeUnlockedLevelsInteractable() {
  MakeInteractable(levels, LevelsUnlocked);
  MakeInteractable(levelsChallangeMode, LevelsUnlockedChallangeMode);
  MakeInteractable(levelsMultiplayerMode, LevelsUnlockedMultiplayereMode);
}

void MainMenuController::SelectModeButton(int modenum) {
  if (changingScreen_) {
    engine::Log("Menu: mode press ignored, a screen change is running");
    return;
  }
  // The number later indexes the three-entry table of screen changes, so anything outside 0..2
  // stops here, without a click sound.
  if (modenum < 0 || modenum > 2) return;
  if (ModeOpen(modenum, LevelsUnlocked, LevelsUnlockedChallangeMode)) {
    // Only an open set becomes the set of the next race.
    modeType = modenum;
    ModesAnimReverese();
    // The order must match the mode numbers, since modenum picks the entry directly.
    constexpr ScreenChangeId rows[] = {ScreenChangeId::ModeSelectionToLS,
                                       ScreenChangeId::ModeSelectionToLSChallangeMode,
                                       ScreenChangeId::ModeSelectionToLSMultiplayerMode};
    BeginChange(rows[modenum]);
    // Dresses the row of the chosen mode when it is first opened; on later visits the row's own
    // flag turns the call into a no-op.
    if (modenum == 0) LevelsInstantSimple();
    if (modenum == 1) LevelsInstantChallange();
    if (modenum == 2) LevelsInstantMultiplayer();
  } else {
    // Mode 0 is never closed, so this branch has modes 1 and 2 to explain. The number in the
    // sentence comes from the same opensAt that ModeOpen tests, which keeps the text and the rule
    // together.
    if (unlockModeText)
      unlockModeText->text = modenum == 1 ? "Complete " + std::to_string(LevelSetOf(1).opensAt) +
                                                " career levels to open the challenge set."
                                          : "Complete " + std::to_string(LevelSetOf(2).opensAt) +
                                                " challenge levels to open the pro league.";
    Show(unlockModeWarning, true);
  }
  // Reached for an open and for a closed mode alike.
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  ClickSound();
}

// Dresses a row once: locked buttons are dimmed and may get a trial button, and the newest
// unlocked level pulses. once is the caller's flag for that row, passed by reference, so the rows
// are tracked separately.
void MainMenuController::DecorateRow(std::vector<engine::Ref<engine::Button>>& row, int unlocked,
                                     bool trials, float scale, float seconds, bool& once) {
  // Without this flag a second visit would add another TRY copy to each locked button and a second
  // pulse to the next level.
  if (once || unlocked > kLevelsPerSet) return;
  // Every locked level looks locked (dimmed number); the sets with trials also carry TRY.
  for (auto& button : row) {
    // Locked is read from the button, not from the counter, so the unlocked buttons must have been
    // made interactable by now.
    if (!button || button->interactable) continue;
    if (trials) {
      if (TrialButton) {
        // The copy hangs under the level button, and TrialButtonRef gives its place relative to
        // that parent, so one reference position serves each level.
        engine::GameObject* copy = engine::Instantiate(TrialButton.get(), button->transform());
        if (TrialButtonRef)
          copy->transform()->SetLocalPosition(TrialButtonRef->transform()->localPosition());
        copy->SetActive(true);
      }
    }
    // The number has to be the button's first child; a first child without a Text is left
    // undimmed.
    if (engine::Transform* label = button->transform()->GetChild(0))
      if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->color.a = 0.5f;
  }
  // The counter is 1-based: with 4 levels unlocked, the button at index 3 pulses.
  const int last = unlocked - 1;
  if (last >= 0 && last < static_cast<int>(row.size()) && row[static_cast<std::size_t>(last)]) {
    auto* pulse =
        row[static_cast<std::size_t>(last)]->gameObject()->AddComponent<engine::TweenScale>();
    // Swings between full size and the given scale, so 0.8 shrinks the button by a fifth and lets
    // it grow back.
    pulse->from = engine::Vec3(1.0f);
    pulse->to = engine::Vec3(scale);
    pulse->duration = seconds;
    pulse->style = engine::Tweener::Style::PingPong;
    // The keyboard focus starts on the next level to play.
    row[static_cast<std::size_t>(last)]->gameObject()->AddComponent<MenuFocusStart>();
  }
  once = true;
}

void MainMenuController::LevelsInstantSimple() {
  DecorateRow(levels, LevelsUnlocked, true, 0.8f, 0.8f, instantOnceSimple);
}

void MainMenuController::LevelsInstantChallange() {
  DecorateRow(levelsChallangeMode, LevelsUnlockedChallangeMode, true, 0.8f, 0.8f,
              instantOnceChallang);
}

// Differs from the other two rows: no TRY buttons, and a shallower, slower pulse.
void MainMenuController::LevelsInstantMultiplayer() {
  DecorateRow(levelsMultiplayerMode, LevelsUnlockedMultiplayereMode, false, 0.9f, 1.0f,
              instantOnceMultiplayer);
}

// Turns a button's place in the row into a scroll position from 0 (left end) to 1 (right end).
// With content 2000 wide, a view of 800 and a button at 1000, it gives (1000 - 400) / 1200 = 0.5.
// A button at 200 gives a negative value and is held at 0.
float LevelRowScrollFor(float buttonCentre, float contentWidth, float viewWidth) {
  // Content that fits the view has nothing to scroll, and the division below would be by zero or a
  // negative width.
  if (contentWidth <= viewWidth) return 0.0f;
  return std::clamp((buttonCentre - viewWidth * 0.5f) / (contentWidth - viewWidth), 0.0f, 1.0f);
}

namespace {

// The newest unlocked level is the next to play: a counter of 4 gives index 3. A counter past the
// row gives null, which sends RowTarget to its fallback.
engine::Button* NextLevelButton(const std::vector<engine::Ref<engine::Button>>& buttons,
                                int unlocked) {
  const auto index = static_cast<std::size_t>(std::max(0, unlocked - 1));
  return index < buttons.size() ? buttons[index].get() : nullptr;
}

// Where a row's view scrolls to so the button of its next level sits in the middle of
// the view; without laid-out buttons, the shared target.
float RowTarget(const engine::ScrollRect& view, const engine::Button* next, float fallback) {
  const engine::RectTransform* content = view.content.get();
  const auto* frame = view.GetComponent<engine::RectTransform>();
  const auto* button = next ? next->GetComponent<engine::RectTransform>() : nullptr;
  if (!content || !frame || !button) return fallback;
  const engine::Rect b = button->CanvasRect();
  const engine::Rect c = content->CanvasRect();
  // Both rectangles are in canvas space and move together while scrolling. Subtracting the
  // content's left edge gives the place within the row, so the target stays put during the glide:
  // a button at 700 in content at -300 counts as 1000.
  return LevelRowScrollFor(b.center().x - c.x, c.width, frame->CanvasRect().width);
}

}  // namespace

// Finds the page by ancestry, since a level button sits somewhere below its map. A button under no
// map leaves the pages as they are.
void MainMenuController::ShowMapHolding(const engine::Button* button) {
  if (!button) return;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (!maps[i] || !button->transform()->IsChildOf(maps[i]->transform())) continue;
    // The page is already open, so nothing is switched. currentMap is 1-based, hence the + 1.
    if (currentMap == static_cast<int>(i) + 1) return;
    for (std::size_t k = 0; k < maps.size(); ++k) Show(maps[k], k == i);
    currentMap = static_cast<int>(i) + 1;
    return;
  }
}

// Advances the running glides by one frame. lerp_[i] is true while row i is gliding and is cleared
// on arrival; the three arrays below share the order career, challenge, multiplayer, so an index
// must mean the same row in each.
void MainMenuController::ScrollRows() {
  engine::ScrollRect* rows[] = {LevelScrollBar.get(), LevelScrollBarForChallange.get(),
                                LevelScrollBarForMultiplayer.get()};
  const std::vector<engine::Ref<engine::Button>>* buttons[] = {&levels, &levelsChallangeMode,
                                                               &levelsMultiplayerMode};
  const int unlocked[] = {LevelsUnlocked, LevelsUnlockedChallangeMode,
                          LevelsUnlockedMultiplayereMode};
  // Rearmed when no career glide is running, so the next one chooses its map page again.
  if (!lerp_[0]) careerGlideStarted_ = false;
  for (int i = 0; i < 3; ++i) {
    if (!lerp_[i]) continue;
    engine::Button* next = NextLevelButton(*buttons[i], unlocked[i]);
    // The career row opens on the map page that holds its next level (once, as the glide
    // starts: the arrows page freely after it); the glide scrolls that page's own view.
    if (i == 0 && !careerGlideStarted_) {
      // Set even when a page change is under way and the jump is skipped. ShowMapHolding would
      // alter currentMap while MapChange is waiting to step it.
      careerGlideStarted_ = true;
      if (!changingMap) ShowMapHolding(next);
    }
    // The view nearest above the button is preferred, because each career map page may have its
    // own; the row's shared view serves when there is none.
    engine::ScrollRect* row = next ? next->GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (!row) row = rows[i];
    // With no view to move, the glide is ended rather than tried again each frame.
    if (!row) {
      lerp_[i] = false;
      continue;
    }
    // The step below covers part of the remaining way: from 0.2 towards 0.6 in a frame of 0.05 s
    // it moves a fifth of the gap, to 0.28. Steps that shrink like this don't reach the target
    // exactly, so within 0.002 the glide counts as finished.
    const float position = row->horizontalNormalizedPosition();
    const float target =
        RowTarget(*row, next, std::clamp(targetLevelsScrollerPosition, 0.0f, 1.0f));
    // Real time: the row glides also while the menu's time stands still.
    if (std::fabs(position - target) > 0.002f)
      row->SetHorizontalNormalizedPosition(
          position +
          (target - position) * std::min(1.0f, 4.0f * engine::Time::unscaledDeltaTime()));
    else
      lerp_[i] = false;
  }
}

// Goes straight from a level button to the race, skipping rider and vehicle selection.
void MainMenuController::StartMission_FromLevelSelection(int index) {
  if (changingScreen_) {
    engine::Log("Menu: level press ignored, a race is loading");
    return;
  }
  ClickSound();
  // A race started this way ends the loans, so both trial lists are cleared before the level
  // loads.
  ResetFreeTrialCharacters();
  ResetFreeTrialVehicles();
  // Stored before LoadLevel, so the chosen level is already in the store when loading begins.
  engine::Prefs::SetInt(PrefKeys::CurrentLevel, index);
  // The career set loads level 1; the challenge and multiplayer sets share 2.
  LoadLevel(modeType == 0 ? 1 : 2);
}

// The longer way to a race: the level is stored now and the menu moves on to rider selection.
// Trials stay in force, unlike in StartMission_FromLevelSelection.
void MainMenuController::LevelSelection_To_Char_Selection(int index) {
  if (changingScreen_) return;
  engine::Prefs::SetInt(PrefKeys::CurrentLevel, index);
  ClickSound();
  BeginChange(ScreenChangeId::LSToCS);
}

// Doesn't store a level, so PrefKeys::CurrentLevel keeps the value set earlier.
void MainMenuController::StartMission() {
  ClickSound();
  // The mission screen is reached from the career row only.
  modeType = 0;
  LoadLevel(1);
}

void MainMenuController::Modelectionadcall() {
  // The counter is clamped to at least 1, so a player who has not yet opened a second career level
  // sees no interstitial here.
  if (LevelsUnlocked > 1 && AdsManager::Instance) AdsManager::Instance->ShowInterstitial(5);
}

void MainMenuController::NextMap() {
  ClickSound();
  // No step past the last page, nor while one is still fading.
  if (changingMap || currentMap - 1 >= static_cast<int>(maps.size()) - 1) return;
  // Pages turn forward from the first map alone. With three maps, a press on map 1 moves to map 2,
  // a press on map 2 opens the coming soon panel, and a press on map 3 does nothing but click.
  if (currentMap <= 1)
    StartCoroutine("MapChange", MapChange(true));
  else if (comingSoonMapsPanel && !comingSoonMapsPanel->ActiveSelf())
    comingSoonMapsPanel->SetActive(true);
}

void MainMenuController::PreviousMap() {
  ClickSound();
  // Going back has no coming soon case: from map 2 or later it steps down by one, and it stops at
  // map 1.
  if (changingMap || currentMap <= 1) return;
  StartCoroutine("MapChange", MapChange(false));
}

void MainMenuController::PageMapsByKeys() {
  // The keys count only while level selection is really on screen, parents included, so they don't
  // turn pages behind another panel.
  if (!LSPanel || !LSPanel->ActiveInHierarchy()) return;
  // A notice over the page takes the keys first.
  if (comingSoonMapsPanel && comingSoonMapsPanel->ActiveInHierarchy()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::PageDown))
    NextMap();
  else if (engine::Input::GetKeyDown(engine::KeyCode::PageUp))
    PreviousMap();
}

// Swaps the pages behind a fade: the panel is toggled, the maps change after the wait, and a
// second toggle undoes the first. The two toggles must stay paired or the fade is left in the
// wrong state.
engine::Routine MainMenuController::MapChange(bool changeToNext) {
  changingMap = true;
  if (fadePanelMaps)
    if (auto* fade = fadePanelMaps->GetComponent<engine::OpenCloseAnimation>()) fade->Toggle();
  // Gives the fade half a second to run before the maps are switched; a shorter wait could show
  // the swap.
  co_await engine::WaitForSeconds{0.5f};
  // Turns a 1-based map number into its object, or an empty reference outside the list.
  const auto at = [this](int map) -> engine::Ref<engine::GameObject> {
    if (map < 1 || map > static_cast<int>(maps.size())) return {};
    return maps[static_cast<std::size_t>(map - 1)];
  };
  Show(at(currentMap), false);
  // Stepped between hiding and showing, so the same lookup finds the old page first and the new
  // one after.
  currentMap += changeToNext ? 1 : -1;
  Show(at(currentMap), true);
  if (fadePanelMaps)
    if (auto* fade = fadePanelMaps->GetComponent<engine::OpenCloseAnimation>()) fade->Toggle();
  // Lets the arrows and the career row's page choice work again.
  changingMap = false;
}

}  // namespace game
