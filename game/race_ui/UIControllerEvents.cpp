// The race HUD's side of RaceEvents: what the race, the rider, the motorcycle and the
// coin offer report, shown on the race screen's panels.
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/race_ui/UIController.h"

namespace game {

namespace {
// An unassigned panel is skipped, so callers need no check of their own.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
// Asks the hierarchy, so a panel that is on under a switched-off parent counts as not up.
bool Up(const engine::Ref<engine::GameObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}
}  // namespace

void UIController::ShowLevelName(const std::string& name, engine::Text* sign) {
  // The passed sign is adopted only while no label is set; after that, later calls keep writing to
  // the first one.
  if (!currentOpenedLevel && sign) currentOpenedLevel = sign;
  if (currentOpenedLevel) currentOpenedLevel->text = name;
}

void UIController::ShowChallengeBriefing() { SetInfoChallange(); }

// Null when the slider object is unset, so callers must check the result.
engine::Transform* UIController::CheckpointMarkRow() {
  return checkpointsProgressSliderVal ? checkpointsProgressSliderVal->transform() : nullptr;
}

void UIController::ShowProgress(float ratio) {
  if (playerProgressSlider) playerProgressSlider->SetValue(ratio);
}

// Adds points, not a number of flips: two front flips worth 10 and 20 raise frontflipScore by 30.
void UIController::CountFlip(bool front, int points) {
  // The HUD's tallies feed the result panel.
  (front ? frontflipScore : backflipScore) += points;
}

RaceEvents::FlipTally UIController::Flips() const {
  // Filled by position, so the order must match FlipTally's fields: front and back scored, then
  // front and back required.
  return {frontflipScore, backflipScore, RequiredStuntsFront, RequiredStuntsBack};
}

void UIController::ShowBystanderHeader(const std::string& title) { NpcHitHeaderOnly(title); }

void UIController::CountBystanderHit(const std::string& title) { Npc_hit_counter(title); }

void UIController::ShowNoVideoNotice(bool shown) { Show(videoNotAvailable, shown); }

void UIController::HideRaceHud() { Show(inGameUIPanel, false); }

void UIController::ShowRestartOffer() { Show(restartGameOver_Panel, true); }

void UIController::ShowReviveOffer() { Show(goToCheckpoint_RewardedVideoPanel, true); }

void UIController::ShowTimeUp() { Show(FailedTimesUp, true); }

void UIController::OnStuntsMissing() { StartCoroutine("FailOnSuccesses", FailOnSuccesses()); }

// Read from the panels on each call, with no stored state to keep in step; several flags can be
// true together, and an unset panel reads as false.
RaceEvents::Screens UIController::Shown() const {
  return {.trialOver = Up(TrialCompletedPanel),
          .timeUp = Up(FailedTimesUp),
          .stuntsMissing = Up(failedStuntPanelOnComplete),
          .completed = Up(levelCompletePanel),
          .failed = Up(LevelFailedPanel),
          .paused = Up(pausePanel)};
}

}  // namespace game
