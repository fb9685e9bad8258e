#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/events/RaceEvents.h"

namespace engine {
class AudioClip;
class AudioSource;
class CanvasScaler;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class starFxController;

// The race screen's controller: the in-race HUD, the challenge briefing, pause,
// the bystander banner, the ways out of a race, and the result and failure panels.
// The race reaches it through RaceEvents (UIControllerEvents.cpp).
class UIController final : public engine::Behaviour, public RaceEvents {
  FLUME_COMPONENT(UIController)
 public:
  static inline engine::Ref<UIController> instance;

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
  // The coins picked up so far in this race.
  engine::Ref<engine::Text> gameplayCoinsText;
  // What the flip figure counts: the points, or in a challenge the flips asked for.
  engine::Ref<engine::Text> gameplayStuntsCaption;
  engine::Ref<engine::GameObject> wheeleBG;
  engine::Ref<engine::GameObject> startCountdownPanel;
  engine::Ref<engine::Slider> playerProgressSlider;
  engine::Ref<engine::Text> levelNumberText;
  // Pause Panel UI
  engine::Ref<engine::Text> pauseGameplayTimeText;
  // Complete Panel UI
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::GameObject> newRecordObject;
  engine::Ref<engine::Text> finalTimeText;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> frontFlipText;
  engine::Ref<engine::Text> backFlipText;
  engine::Ref<engine::Text> coinsCollectedText;
  engine::Ref<engine::Text> TotalCoinsText;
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
  // ScreenShot
  engine::Ref<engine::Text> S_CurrentTime;
  engine::Ref<engine::Text> S_BestTime;
  engine::Ref<engine::GameObject> SSPanel;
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
  // The failure card's title: what ended the race.
  engine::Ref<engine::Text> failureTitle;
  // TweenObjects
  engine::Ref<engine::GameObject> ResultPopUp;
  engine::Ref<engine::GameObject> MenuButton;
  engine::Ref<engine::GameObject> RetryButton;
  engine::Ref<engine::GameObject> NextButton;
  // Sliders
  engine::Ref<engine::GameObject> checkpointsProgressSliderVal;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  // Stars
  engine::Ref<engine::GameObject> StarsPrefab;
  engine::Ref<engine::GameObject> StarsCamera;
  engine::Ref<engine::Transform> StarsPos;

  void SetInfoChallange();
  void Discleinfo();
  // The ways out of a race and the pause.
  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void LoadMainMenu();
  void LoadNextLevelButton();
  void nextScene();
  // The HUD's restart control: held for a second, it restarts the race; let go
  // sooner, it does nothing. Its fill shows how far the hold has come.
  void CheckpointButtonDown();
  void CheckpointButtonUp();
  float RestartHoldProgress() const;
  static constexpr float kRestartHoldSeconds = 1.0f;
  engine::Ref<engine::Image> restartHoldFill;
  // The bystander banner.
  void Npc_hit_counter(const std::string& header);
  void NpcHitHeaderOnly(const std::string& header);
  // The end of a race.
  void OnLevelComplete() override;
  void OnCrash() override;
  engine::Routine FailOnSuccesses();
  void ReviveUsingVideo();
  void RewardCompleted();
  void TrialCompleted() override;
  void Showbanner();
  engine::Routine LerpScoreText(int start, int end, engine::Ref<engine::Text> textComponent,
                                std::string textPrefix, std::string textSuffix, bool soundplay);
  void InstantiateStars(int NumberOfStars);

  // RaceEvents.
  void ShowLevelName(const std::string& name, engine::Text* sign) override;
  void ShowChallengeBriefing() override;
  engine::Transform* CheckpointMarkRow() override;
  void ShowProgress(float ratio) override;
  void CountFlip(bool front, int points) override;
  FlipTally Flips() const override;
  void ShowBystanderHeader(const std::string& title) override;
  void CountBystanderHit(const std::string& title) override;
  void ShowNoVideoNotice(bool shown) override;
  void HideRaceHud() override;
  void ShowRestartOffer() override;
  void ShowReviveOffer() override;
  void ShowTimeUp() override;
  void OnStuntsMissing() override;
  Screens Shown() const override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine DiscleinfoRoutine();
  engine::Routine LoadMenuLater();
  engine::Routine NextLevelRoutine();
  engine::Routine NpcBonus();
  engine::Routine NpcHeaderOnly();
  engine::Routine ResultSequence();
  engine::Routine ShowRewardStars();
  engine::Routine TrialEnd();
  void RewardCoinsOnBonusFailed();
  // 3, 2, 1, GO over the start countdown.
  void ShowCountdown(const GameManager& gm);
  static bool OutOfFuel();
  // The vehicle is being raced: no panel, offer or ad over it.
  bool RaceRunning() const;
  void ShowPausePanel();
  static void RestoreTimeAndSound();
  bool trialEnding_ = false;
  void TrackRestartHold();
  void ShowFailure(const std::string& title);
  void AlignResultStars();
  // How much wider a 3D star is than its slot in the card.
  static constexpr float kStarOverSlot = 1.25f;
  engine::Ref<starFxController> starsShown_;
  // A number a HUD label shows, and its text as last made.
  struct ShownNumber {
    bool valid = false;
    int value = 0;
    std::string text;
  };
  static void WriteNumber(const engine::Ref<engine::Text>& label, int value, ShownNumber& shown);
  ShownNumber stuntsShown_, coinsShown_;
  void ShowRestartFill();
  float restartHeldFor_ = 0.0f;
  bool restartKeyHeld_ = false;
  void ClickSound();
  void SwitchOffPostProcessing();
  // "PauseClicked" with the set's suffix, or "" in a bonus level.
  std::string SetEvent(const std::string& base) const;
};

}  // namespace game
