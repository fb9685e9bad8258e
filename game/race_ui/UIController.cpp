#include "game/race_ui/UIController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/progress/EconomyManager.h"
#include "game/race/GameManager.h"
#include "game/race_ui/ClockText.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
void Write(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (t) t->text = text;
}
}  // namespace

void UIController::Awake() {
  instance = this;
  engine::AudioListener::SetVolume(1.0f);
  if (!canvasScaler) canvasScaler = GetComponent<engine::CanvasScaler>();
  if (canvasScaler) {
    const bool iPad = engine::SystemInfo::deviceModel().find("iPad") != std::string::npos;
    canvasScaler->matchWidthOrHeight = iPad ? 0.0f : 1.0f;
  }
}

void UIController::Start() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->levelModes == LevelType::Challange) {
    EconomyManager* em = EconomyManager::instance.get();
    const auto index = static_cast<std::size_t>(gm->currentLevel - 1);
    if (em && em->Game_Eco && index < em->Game_Eco->level_detailsChallange.size()) {
      const auto& record = em->Game_Eco->level_detailsChallange[index];
      RequiredStunts = record.requiredStunts;
      RequiredStuntsFront = record.requiredStuntsFront;
      RequiredStuntsBack = record.requiredStuntsBack;
    }
    SetInfoChallange();
  }
  Write(levelNumberText, "LEVEL " + std::to_string(gm->currentLevel));
}

void UIController::Update() {
  GameManager* gm = GameManager::instance;
  Write(gameplayStuntsText, std::to_string(PlayerMove::score));
  if (!gm) return;
  switch (gm->levelModes) {
    case LevelType::Simple:
    case LevelType::Multiplayer:
      Write(gameplayTimerText, ClockText::Hud(gm->gameplayTimer));
      Write(gameplayStuntsText, std::to_string(PlayerMove::score));
      break;
    case LevelType::Challange:
      Write(gameplayTimerText, ClockText::Hud(gm->Reverse_Time));
      // Flips done so far, of either kind, against the flips the level asks for.
      FinshedStunt = (frontflipScore + backflipScore) / 200;
      Write(gameplayStuntsText,
            std::to_string(FinshedStunt) + "/" + std::to_string(RequiredStunts));
      break;
    case LevelType::BonusLevel:
      break;
  }
}

void UIController::SetInfoChallange() {
  Show(challangeInfoPanel, true);
  if (GameManager* gm = GameManager::instance)
    Write(totalTimeText, ClockText::Hud(gm->Reverse_Time));
  Write(totalStuntText, std::to_string(RequiredStunts));
  Write(frontFlipTextChallange, std::to_string(RequiredStuntsFront));
  Write(backFlipTextChallange, std::to_string(RequiredStuntsBack));
}

void UIController::Discleinfo() { StartCoroutine("Discleinfo", DiscleinfoRoutine()); }

engine::Routine UIController::DiscleinfoRoutine() {
  co_await engine::NextFrame{};
  Show(challangeInfoPanel, false);
  Show(startCountdownPanel, true);
  if (GameManager* gm = GameManager::instance) gm->StartCoroutine("StartRace", gm->StartRace(2));
}

void UIController::OnLevelComplete() {
  Show(inGameUIPanel, false);
  Show(levelCompletePanel, true);
}

void UIController::OnCrash() {
  Show(inGameUIPanel, false);
  Show(LevelFailedPanel, true);
}

void UIController::TrialCompleted() {
  Show(inGameUIPanel, false);
  Show(TrialCompletedPanel, true);
}

engine::Routine UIController::FailOnSuccesses() {
  Show(inGameUIPanel, false);
  Show(failedStuntPanelOnComplete, true);
  co_await engine::WaitForSeconds{2.0f};
  Show(failedStuntPanelOnComplete, false);
  Show(LevelFailedPanel, true);
}

void UIController::NpcHitHeaderOnly(const std::string& Title) {
  Show(npcPanel, true);
  Write(coinsHeader, Title);
}

void UIController::Npc_hit_counter(const std::string& Title) {
  HitCounter_Npc = true;
  GameManager* gm = GameManager::instance;
  if (gm) gm->npcHit_counter += 1;
  Show(npcPanel, true);
  Write(coinsHeader, Title);
  PlayerMove* player = gm ? gm->mainPlayer.get() : nullptr;
  IK_Snap_new* rider = player ? player->characterIKSnap.get() : nullptr;
  if (rider && rider->bodytrig) rider->bodytrig->PlaySound(Title);
}

void UIController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
