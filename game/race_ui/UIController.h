#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioClip;
class AudioSource;
class CanvasScaler;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

// The race screen's controller: the in-race HUD, the challenge briefing, pause,
// the bystander banner, the ways out of a race, and the result and failure panels.
class UIController final : public engine::Behaviour {
  FLUME_COMPONENT(UIController)
 public:
  static inline UIController* instance = nullptr;

  // RevivePanel
  engine::Ref<engine::Image> reviveCircle;
  int _i_reviveTime = 10;
  bool reviveStart = false;
  // Panels
  engine::Ref<engine::GameObject> inGameUIPanel;
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::GameObject> levelCompletePanel;
  engine::Ref<engine::GameObject> LevelFailedPanel;
  engine::Ref<engine::GameObject> LoadingPanel;
  std::shared_ptr<engine::AudioClip> Button_Sound;
  engine::Ref<engine::Text> currentOpenedLevel;
  engine::Ref<engine::GameObject> goToCheckpoint_RewardedVideoPanel;
  engine::Ref<engine::GameObject> restartGameOver_Panel;
  engine::Ref<engine::GameObject> videoNotAvailable;
  engine::Ref<engine::GameObject> failedStuntPanelOnComplete;
  engine::Ref<engine::GameObject> TrialCompletedPanel;
  // InGame UI
  engine::Ref<engine::Text> gameplayTimerText;
  engine::Ref<engine::Text> gameplayStuntsText;
  engine::Ref<engine::GameObject> wheeleBG;
  engine::Ref<engine::GameObject> startCountdownPanel;
  engine::Ref<engine::Slider> playerProgressSlider;
  engine::Ref<engine::Text> levelNumberText;
  // Pause Panel UI
  engine::Ref<engine::Text> pauseGameplayTimeText;
  // Complete Panel UI
  int frontflipScore = 0;
  int backflipScore = 0;
  int FinshedStunt = 0;
  int RequiredStunts = 0;
  int RequiredStuntsFront = 0;
  int RequiredStuntsBack = 0;
  // Audio References
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> tickSound;
  bool checkpointDown = false;
  // NpcHit
  bool HitCounter_Npc = false;
  engine::Ref<engine::Text> coinsText_Npc;
  engine::Ref<engine::Text> coinsHeader;
  engine::Ref<engine::GameObject> CoinsImage;
  engine::Ref<engine::GameObject> npcPanel;
  // ChallangeInfoPanel
  engine::Ref<engine::Text> totalTimeText;
  engine::Ref<engine::Text> totalStuntText;
  engine::Ref<engine::Text> frontFlipTextChallange;
  engine::Ref<engine::Text> backFlipTextChallange;
  engine::Ref<engine::GameObject> challangeInfoPanel;
  engine::Ref<engine::GameObject> FailedTimesUp;
  // Sliders
  engine::Ref<engine::GameObject> checkpointsProgressSliderVal;
  engine::Ref<engine::CanvasScaler> canvasScaler;

  void SetInfoChallange();
  void Discleinfo();
  void OnLevelComplete();
  void OnCrash();
  // A trial race is over (finish or crash): the trial panel instead of the results.
  void TrialCompleted();
  // The challenge's flips were not done by the finish: the requirement failure.
  engine::Routine FailOnSuccesses();
  // A marker hit ("CheckPoint", "Fuel"): the banner and nothing else.
  void NpcHitHeaderOnly(const std::string& Title);
  // A bystander or prop hit: the combo count, the banner and the hit's sound.
  void Npc_hit_counter(const std::string& Title);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine DiscleinfoRoutine();
};

}  // namespace game
