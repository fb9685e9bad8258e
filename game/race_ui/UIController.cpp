/*
 * Runs the race's screens: each frame it reads the pause and restart keys and writes clock, score
 * and coins from GameManager, and it swaps panels for pause, result, failure, revive and trial
 * end. Timed parts are coroutines; a finish goes from OnLevelComplete through ResultSequence to
 * ShowRewardStars, while Update keeps calling AlignResultStars. Pausing sets the time scale to 0,
 * so steps that must not depend on it wait in real time. The restart and main menu buttons put
 * time scale and volume back before a scene loads.
 */
#include "game/race_ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/PostProcessing.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Camera.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/MenuChoice.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/KeyBindings.h"
#include "game/progress/PrefKeys.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race_ui/ClockText.h"
#include "game/race_ui/starFxController.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FullScreenAdCover.h"
#include "game/services/RewardTimer.h"
#include "game/services/ShareScreenShot.h"

namespace game {

namespace {
// An unset reference is skipped, so callers can name panels that a scene does not have.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
void Write(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (t) t->text = text;
}

// The result stars come one by one in real time; the share capture is taken a little
// before the interstitial that follows the last one.
constexpr float kStarPop = 0.1f;
constexpr float kStarHold = 0.75f;
constexpr float kStarSeconds = kStarPop + kStarHold;
constexpr float kShareCaptureBeforeAd = 0.3f;
// Lower limit of the capture delay: with no stars earned the sequence lasts 0 s, and taking off
// the lead before the ad would give -0.3 s.
constexpr float kShareCaptureEarliest = 0.3f;

// The value sent with the analytics events, such as "Level7"; it reads "Level0" when there is no
// GameManager.
std::string LevelValue() {
  return "Level" + std::to_string(GameManager::instance ? GameManager::instance->currentLevel : 0);
}

// Starts the slide that the object's own position tween describes; an unset object or one without
// such a tween stays where it is.
void PlayTween(const engine::Ref<engine::GameObject>& obj) {
  if (!obj) return;
  if (auto* t = obj->GetComponent<engine::TweenPosition>()) t->PlayForward();
}
}  // namespace

void UIController::ClickSound() {
  if (audioSource && Button_Sound) audioSource->PlayOneShot(Button_Sound, 1.0f);
}

// Makes the analytics event name for the current mode, so "PauseClicked" becomes
// "PauseClickedChallange" in a challenge. An empty result means that nothing is to be logged,
// which is the case in a bonus level or without a GameManager; callers that can meet those cases
// test for it.
std::string UIController::SetEvent(const std::string& base) const {
  const GameManager* gm = GameManager::instance;
  if (!gm) return "";
  switch (gm->levelModes) {
    case LevelType::Simple:
      return base;
    case LevelType::Challange:
      return base + "Challange";
    case LevelType::Multiplayer:
      return base + "Multiplayer";
    case LevelType::BonusLevel:
      return "";
  }
  return "";
}

void UIController::SwitchOffPostProcessing() {
  if (engine::Camera* cam = engine::Camera::main())
    if (auto* post = cam->GetComponent<engine::PostProcessing>()) post->SetEnabled(false);
}

void UIController::Awake() {
  instance = this;
  // Paired with the Detach in OnDestroy.
  RaceEvents::Attach(*this, *this);
  // The race answers to the player's keys however it was opened.
  KeyBindings::ApplyStored();
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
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
    // Levels count from 1 and records from 0. A level of 0 wraps to a huge unsigned index, which
    // the size test below turns away, so the required flips then keep the values they had.
    const auto index = static_cast<std::size_t>(gm->currentLevel - 1);
    if (em && em->Game_Eco && index < em->Game_Eco->level_detailsChallange.size()) {
      const auto& record = em->Game_Eco->level_detailsChallange[index];
      RequiredStunts = record.requiredStunts;
      RequiredStuntsFront = record.requiredStuntsFront;
      RequiredStuntsBack = record.requiredStuntsBack;
    }
    // Comes after the record is read, because the briefing prints the three required counts.
    SetInfoChallange();
    Write(gameplayStuntsCaption, "FLIPS");
  }
  // The stunt park is tested first, so its title wins over that of the level mode.
  Write(levelNumberText, gm->stuntPark ? std::string("STUNT PARK")
                         : gm->levelModes == LevelType::BonusLevel
                             ? std::string("BONUS")
                             : "LEVEL " + std::to_string(gm->currentLevel));
}

void UIController::Update() {
  AlignResultStars();
  // The back key pauses a running race and resumes a paused one. The out-of-fuel
  // offer covers the pause: resuming from it would run the race on an empty tank.
  // The PAUSE keys (Escape and the player's key) do the same. A full-screen ad over
  // the race takes the back key itself.
  static const std::string pause = "Pause";
  const bool pauseKey =
      engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetButtonDown(pause);
  if (pauseKey && !FullScreenAdCover::AnyShowing()) {
    // The pause panel is tested first and the pause sits in the else, so one press does one thing:
    // resuming cannot pause the race again in the same frame.
    if (pausePanel && pausePanel->ActiveSelf())
      ResumeButton();
    else if (inGameUIPanel && inGameUIPanel->ActiveSelf() && !OutOfFuel())
      PauseButton();
  }
  TrackRestartHold();
  GameManager* gm = GameManager::instance;
  // Without a GameManager the label still shows the rider's own score, and the rest of the update
  // is skipped.
  WriteNumber(gameplayStuntsText, gm ? gm->RaceScore() : PlayerMove::score, stuntsShown_);
  if (!gm) return;
  WriteNumber(gameplayCoinsText, gm->gameplayCoinsCollected, coinsShown_);
  ShowCountdown(*gm);
  switch (gm->levelModes) {
    case LevelType::Simple:
    case LevelType::Multiplayer:
    case LevelType::BonusLevel:
      Write(gameplayTimerText, ClockText::Hud(gm->gameplayTimer));
      WriteNumber(gameplayStuntsText, gm->RaceScore(), stuntsShown_);
      break;
    case LevelType::Challange:
      Write(gameplayTimerText, ClockText::Hud(gm->Reverse_Time));
      // Flips done so far, of either kind, against the flips the level asks for.
      FinshedStunt = (frontflipScore + backflipScore) / 200;
      // The two scores are added before the whole-number division by 200, so 200 front and 400
      // back give 3, and 300 in all gives 1. This must follow the plain score written to the same
      // label earlier in the frame, or the score would cover it.
      Write(gameplayStuntsText,
            std::to_string(FinshedStunt) + "/" + std::to_string(RequiredStunts));
      break;
  }
}

// The number's text is made again only when the number changed; the label is written
// when it does not show that text (someone else may have written it).
void UIController::WriteNumber(const engine::Ref<engine::Text>& label, int value,
                               ShownNumber& shown) {
  if (!label) return;
  // The valid flag makes the first call build its text even when the value equals the number the
  // cache starts with.
  if (!shown.valid || shown.value != value) {
    shown.text = std::to_string(value);
    shown.value = value;
    shown.valid = true;
  }
  if (label->text != shown.text) label->text = shown.text;
}

// The empty string from ClockText::Countdown doubles as the order to hide the panel, so its
// visibility is decided here in each frame that has a GameManager. With a length of 3 and 1.5 s
// left the call is ceil(1.5), which shows "2".
void UIController::ShowCountdown(const GameManager& gm) {
  const std::string text =
      ClockText::Countdown(gm.countdownLength, gm.countdownLeft, gm.gameplayTimer, gm.timerEnabled);
  Show(startCountdownPanel, !text.empty());
  if (!text.empty() && startCountdownPanel)
    if (auto* label = startCountdownPanel->GetComponent<engine::Text>()) label->text = text;
}

// Opens the challenge briefing with the time on the clock and the flips asked for. Start must have
// filled the required counts first.
void UIController::SetInfoChallange() {
  Show(challangeInfoPanel, true);
  if (GameManager* gm = GameManager::instance)
    Write(totalTimeText, ClockText::Hud(gm->Reverse_Time));
  Write(totalStuntText, std::to_string(RequiredStunts));
  Write(frontFlipTextChallange, std::to_string(RequiredStuntsFront));
  Write(backFlipTextChallange, std::to_string(RequiredStuntsBack));
}

void UIController::Discleinfo() { StartCoroutine("Discleinfo", DiscleinfoRoutine()); }

// Swaps the briefing for the countdown one frame after the call. StartRace is started on the
// GameManager, so the countdown runs as that object's coroutine and not as one of this controller.
engine::Routine UIController::DiscleinfoRoutine() {
  co_await engine::NextFrame{};
  Show(challangeInfoPanel, false);
  Show(startCountdownPanel, true);
  if (GameManager* gm = GameManager::instance) gm->StartCoroutine("StartRace", gm->StartRace(2));
}

// ---------------------------------------------------------------- pause and navigation

// Leaving the window (focus lost, minimised) pauses a running race, as the pause
// button does, but without an ad: nobody is there to see it.
void UIController::OnApplicationPause(bool paused) {
  // Coming back to the window does not resume the race; the player does that from the panel.
  // RaceRunning is false once the pause panel is up, so losing the window during a pause changes
  // nothing.
  if (!paused || !RaceRunning()) return;
  engine::Log("Race paused: the window was left");
  ShowPausePanel();
}

// True only with the race's own panel visible and nothing in front of it that has already stopped
// play: the pause panel, the out-of-fuel state or a full-screen ad. A scene lacking either panel
// never counts as running.
bool UIController::RaceRunning() const {
  return inGameUIPanel && inGameUIPanel->ActiveInHierarchy() && pausePanel &&
         !pausePanel->ActiveSelf() && !OutOfFuel() && !FullScreenAdCover::AnyShowing();
}

// The race is frozen and the panel is up before the interstitial is asked for, so the ad request
// never comes while the race still moves.
void UIController::PauseButton() {
  ShowPausePanel();
  if (const std::string e = SetEvent("PauseClicked"); !e.empty())
    Analytics::Logger().LogEvent("LevelDesignEvents", e, LevelValue());
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial(5);
}

void UIController::ShowPausePanel() {
  // This also holds waits in game time, such as the 1.5 s in NpcBonus, so a combo that is pending
  // at the pause is paid after the resume. The bystander banner hidden below is not brought back
  // by ResumeButton.
  engine::Time::SetTimeScale(0.0f);
  // The pause panel stands alone: the race's banner does not show over it.
  Show(npcPanel, false);
  if (GameManager* gm = GameManager::instance)
    Write(pauseGameplayTimeText, ClockText::Precise(gm->gameplayTimer));
  Show(inGameUIPanel, false);
  Show(pausePanel, true);
  if (AdsManager::Instance) AdsManager::Instance->ShowBigBanner(4);
}

void UIController::ResumeButton() {
  ClickSound();
  Show(pausePanel, false);
  Show(inGameUIPanel, true);
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  engine::Time::SetTimeScale(1.0f);
  if (const std::string e = SetEvent("ResumeClicked"); !e.empty())
    Analytics::Logger().LogEvent("LevelDesignEvents", e, LevelValue());
}

// Searches the scene on each call and keeps no reference; a scene without a FuelSystem counts as
// having fuel.
bool UIController::OutOfFuel() {
  const FuelSystem* fuel = engine::FindObjectOfType<FuelSystem>();
  return fuel && fuel->_fuel_finished;
}

// Leaving a frozen race (the out-of-fuel offer, the pause) must not leave the
// next scene silent or stopped.
void UIController::RestoreTimeAndSound() {
  engine::Time::SetTimeScale(1.0f);
  engine::AudioListener::SetVolume(1.0f);
}

void UIController::RestartButton() {
  // Comes first because the pause panel leaves the time scale at 0.
  RestoreTimeAndSound();
  ClickSound();
  // The score is static, so loading the scene again does not clear it.
  PlayerMove::score = 0;
  if (const std::string e = SetEvent("RestartClicked"); !e.empty())
    Analytics::Logger().LogEvent("LevelDesignEvents", e, LevelValue());
  auto& eng = engine::Engine::Get();
  eng.LoadScene(eng.ActiveSceneIndex());
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

// The loading panel stays up for the two seconds LoadMenuLater waits, and the scene changes only
// then. That leaves this method time to hide the banner and log the event with the current level.
void UIController::LoadMainMenu() {
  RestoreTimeAndSound();
  ClickSound();
  Show(LoadingPanel, true);
  Show(TrialCompletedPanel, false);
  StartCoroutine("LoadMenuLater", LoadMenuLater());
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  if (const std::string e = SetEvent("MainMenuClicked"); !e.empty())
    Analytics::Logger().LogEvent("LevelDesignEvents", e, LevelValue());
}

// Waits in real time, so the menu loads after two seconds whatever the time scale is.
engine::Routine UIController::LoadMenuLater() {
  co_await engine::WaitForSecondsRealtime{2.0f};
  engine::Engine::Get().LoadScene(kMenuScene);
}

void UIController::LoadNextLevelButton() {
  ClickSound();
  GameManager* gm = GameManager::instance;
  GameEconomy* eco = Economy();
  if (gm && gm->levelModes != LevelType::BonusLevel) {
    const std::size_t count = eco ? LevelsInSet(*eco, gm->levelModes) : 0;
    // Wraps to level 1 after the last one: in a set of 10, level 9 leads to 10 and level 10 to 1.
    // Without an economy the count is 0, which also gives 1. A bonus level skips this block and
    // leaves the stored level as it was.
    const int next = gm->currentLevel < static_cast<int>(count) ? gm->currentLevel + 1 : 1;
    engine::Prefs::SetInt(PrefKeys::CurrentLevel, next);
    Analytics::Logger().LogEvent("LevelDesignEvents", SetEvent("NextLevelClicked"), LevelValue());
  }
  Show(LoadingPanel, true);
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  // Counted before NextLevelRoutine starts, which compares the new total with BonusLoad. The
  // counter is static and so carries over from scene to scene.
  GameManager::levelsPlayed += 1;
  engine::Log("Total Played : " + std::to_string(GameManager::levelsPlayed));
  StartCoroutine("NextLevel", NextLevelRoutine());
}

// Goes back to the menu until levelsPlayed reaches BonusLoad, then to the bonus race: with a
// BonusLoad of 3 and a count from 0, the first two calls lead to the menu and the third to the
// bonus. Without a GameManager the limit is 0, so the bonus race loads.
engine::Routine UIController::NextLevelRoutine() {
  GameManager* gm = GameManager::instance;
  const int bonusLoad = gm ? gm->BonusLoad : 0;
  const int level = gm ? gm->currentLevel : 1;
  if (GameManager::levelsPlayed < bonusLoad) {
    co_await engine::WaitForSecondsRealtime{1.0f};
    // Set before the load, since the static flag is what carries the choice over to the menu
    // scene.
    if (level <= kLevelsPerSet) MenuChoice::levelSelection = true;
    engine::Engine::Get().LoadScene(kMenuScene);
  } else {
    engine::Engine::Get().LoadScene(kBonusRaceScene);
  }
}

// Loads the running scene again for levels below kLevelsPerSet; from that level on it goes to the
// menu.
void UIController::nextScene() {
  auto& eng = engine::Engine::Get();
  const int level = GameManager::instance ? GameManager::instance->currentLevel : 1;
  eng.LoadScene(level >= kLevelsPerSet ? kMenuScene : eng.ActiveSceneIndex());
}

void UIController::CheckpointButtonDown() {
  // The screen control and the key share one hold, so a second press while one is held must not
  // set the clock back to 0.
  if (checkpointDown) return;
  ClickSound();
  checkpointDown = true;
  restartHeldFor_ = 0.0f;
}

// Letting go before the hold is full keeps the race going.
void UIController::CheckpointButtonUp() {
  checkpointDown = false;
  restartHeldFor_ = 0.0f;
  ShowRestartFill();
}

// Turns the key into the same down and up calls as the screen control, then advances the shared
// hold and resets the bike when it is full. Runs once per frame from Update.
void UIController::TrackRestartHold() {
  // The RESTART keys (R unless the player chose another) and Back on a controller
  // are the control's other hands. The stunt park's own controls restart the park
  // at a press.
  const GameManager* gm = GameManager::instance;
  const bool racing = inGameUIPanel && inGameUIPanel->ActiveInHierarchy() && gm && !gm->stuntPark;
  static const std::string resetLevel = "ResetLevel";
  const bool held = racing && engine::Input::GetButton(resetLevel);
  // Only changes of the key are passed on. An idle key must not call CheckpointButtonUp each
  // frame, or it would cancel a hold made on the screen.
  if (held && !restartKeyHeld_) CheckpointButtonDown();
  if (!held && restartKeyHeld_) CheckpointButtonUp();
  restartKeyHeld_ = held;
  if (!checkpointDown) return;
  // Pausing or finishing hides the race panel, and a hold begun before that is dropped instead of
  // going on under another panel.
  if (!racing) {
    CheckpointButtonUp();
    return;
  }
  // Unscaled time keeps the hold equally long for the player at any time scale.
  restartHeldFor_ += engine::Time::unscaledDeltaTime();
  ShowRestartFill();
  if (restartHeldFor_ < kRestartHoldSeconds) return;
  // Cleared before the reset so that one hold resets once. restartKeyHeld_ stays true while the
  // key is down, so the key must be let go and pressed again to start another hold.
  checkpointDown = false;
  restartHeldFor_ = 0.0f;
  // The race's registered player comes first; the search for a bike serves scenes with no
  // GameManager or no main player.
  if (GameManager* race = GameManager::instance; race && race->mainPlayer)
    race->mainPlayer->ResetLevel();
  else if (auto* bike = engine::FindObjectOfType<Motorcycle_Controller>())
    bike->ResetLevel();
}

void UIController::ShowRestartFill() {
  if (restartHoldFill) restartHoldFill->SetFillAmount(RestartHoldProgress());
}

// The held share of kRestartHoldSeconds, from 0 to 1. It is 0 whenever nothing is held, which is
// how ShowRestartFill empties the ring after a release.
float UIController::RestartHoldProgress() const {
  return checkpointDown ? std::clamp(restartHeldFor_ / kRestartHoldSeconds, 0.0f, 1.0f) : 0.0f;
}

// ---------------------------------------------------------------- bystander banner

void UIController::Npc_hit_counter(const std::string& header) {
  // A new hit ends the wait of the last one, so the combo is paid once, 1.5 s after its final hit,
  // and not in the middle.
  StopCoroutine("NpcBonus");
  HitCounter_Npc = true;
  Show(npcPanel, true);
  GameManager* gm = GameManager::instance;
  // The counter goes up before it is shown: a third hit in a row reads "x3" and "+6". Without a
  // GameManager each hit shows as the first.
  const int k = gm ? ++gm->npcHit_counter : 1;
  StartCoroutine("NpcBonus", NpcBonus());
  Write(coinsHeader, header + "x" + std::to_string(k));
  Write(coinsText_Npc, "+" + std::to_string(2 * k));
  Show(CoinsImage, true);
  // NpcHitHeaderOnly hides this text and the coin image, so both have to be switched on again
  // here.
  if (coinsText_Npc) coinsText_Npc->gameObject()->SetActive(true);
  PlayerMove* player = gm ? gm->mainPlayer.get() : nullptr;
  IK_Snap_new* rider = player ? player->characterIKSnap.get() : nullptr;
  if (rider && rider->bodytrig) rider->bodytrig->PlaySound(header);
}

// Ends a combo once 1.5 s of game time pass without another hit: the banner goes and the
// GameManager is asked to pay.
engine::Routine UIController::NpcBonus() {
  co_await engine::WaitForSeconds{1.5f};
  HitCounter_Npc = false;
  Show(npcPanel, false);
  // The combo pays 2 coins a hit; a finish in the meantime has paid it already.
  if (GameManager* gm = GameManager::instance) gm->PayPendingCombo();
}

// Shows the banner with a headline and no coins. It runs under its own coroutine name and does not
// stop NpcBonus, so a combo that is still waiting gets paid.
void UIController::NpcHitHeaderOnly(const std::string& header) {
  HitCounter_Npc = true;
  Show(npcPanel, true);
  Show(CoinsImage, false);
  if (coinsText_Npc) coinsText_Npc->gameObject()->SetActive(false);
  Write(coinsHeader, header);
  StartCoroutine("NpcHeaderOnly", NpcHeaderOnly());
}

engine::Routine UIController::NpcHeaderOnly() {
  co_await engine::WaitForSeconds{1.5f};
  HitCounter_Npc = false;
  Show(npcPanel, false);
}

// ---------------------------------------------------------------- result sequence

void UIController::OnLevelComplete() {
  GameManager* gm = GameManager::instance;
  Show(inGameUIPanel, false);
  if (gm) {
    Write(S_CurrentTime, "Total Time: " + ClockText::Short(gm->gameplayTimer));
    // The best time of this level in its own set; a bonus level keeps none.
    const float best = gm->RecordBestTime();
    // A best time of 0 or less means there is none to show, and the line then ends in a dash.
    Write(S_BestTime, "Best Time: " + (best > 0.0f ? ClockText::Short(best) : std::string("-")));
  }
  StartCoroutine("ResultSequence", ResultSequence());
}

// Opens the result card, slides it in after 0.2 s and starts the counts 0.1 s later. The waits are
// in real time, so the sequence does not depend on the time scale.
engine::Routine UIController::ResultSequence() {
  co_await engine::WaitForEndOfFrame{};
  Show(SSPanel, false);
  GameManager* gm = GameManager::instance;
  if (gm) Write(finalTimeText, ClockText::Hud(gm->gameplayTimer));
  Show(inGameUIPanel, false);
  Show(levelCompletePanel, true);
  if (AdsManager::Instance) AdsManager::Instance->ShowBigBanner(4);
  co_await engine::WaitForSecondsRealtime{0.2f};
  PlayTween(ResultPopUp);
  co_await engine::WaitForSecondsRealtime{0.1f};
  const int coins = gm ? gm->gameplayCoinsCollected : 0;
  const int levelCoins = gm ? gm->timeCompleteCoins : 0;
  const int total = gm ? gm->rewardedCoins : 0;
  // Each count is a coroutine of its own, so all five run side by side and together with the
  // stars. Only the two coin counts ask for the tick sound.
  StartCoroutine(LerpScoreText(0, frontflipScore, frontFlipText, "", "", false));
  StartCoroutine(LerpScoreText(0, backflipScore, backFlipText, "", "", false));
  StartCoroutine(LerpScoreText(0, coins, coinsCollectedText, "", "", true));
  StartCoroutine(LerpScoreText(0, levelCoins, scoreText, "", "", false));
  StartCoroutine(LerpScoreText(0, total, TotalCoinsText, "", "", true));
  StartCoroutine("ShowRewardStars", ShowRewardStars());
}

// Counts a label up from start to end. The parameters are taken by value because the coroutine
// outlives the call that started it, and references to the caller's temporaries would dangle.
engine::Routine UIController::LerpScoreText(int start, int end,
                                            engine::Ref<engine::Text> textComponent,
                                            std::string textPrefix, std::string textSuffix,
                                            bool soundplay) {
  co_await engine::NextFrame{};
  auto show = [&](int v) { Write(textComponent, textPrefix + std::to_string(v) + textSuffix); };
  // A result of 0 is written once, with no counting and no sound.
  if (start >= end) {
    show(end);
    co_return;
  }
  // Adds 30 after each wait of 0.01 s, and the minimum stops the last step from overshooting: 100
  // is shown as 30, 60, 90, 100.
  for (int current = start; current < end;) {
    co_await engine::WaitForSecondsRealtime{0.01f};
    current += 30;
    show(std::min(current, end));
    // The tick is played only while the source is idle, so the fast steps do not pile up sounds.
    if (soundplay && audioSource && tickSound && !audioSource->isPlaying())
      audioSource->PlayOneShot(tickSound, 1.0f);
  }
  show(end);
}

void UIController::InstantiateStars(int NumberOfStars) {
  if (!StarsPrefab || !StarsCamera) return;
  // Set on the prefab before the clone is made, so that the clone starts with the right number of
  // stars.
  if (auto* fx = StarsPrefab->GetComponent<starFxController>()) fx->ea = NumberOfStars;
  StarsCamera->SetActive(true);
  engine::GameObject* clone = engine::Instantiate(StarsPrefab.get(), StarsCamera->transform());
  if (StarsPos) clone->transform()->SetLocalPosition(StarsPos->localPosition());
  starsShown_ = clone->GetComponent<starFxController>();
  // Places the stars at once instead of leaving them at their spawn position until the next
  // Update.
  AlignResultStars();
}

// The 3D stars land on the result card's star row, each the size of its slot, also
// while the card slides in.
void UIController::AlignResultStars() {
  // Until the result shows its 3D stars there is nothing to align (and no camera to find).
  starFxController* fx = starsShown_.get();
  if (!fx) return;
  // The camera that draws the stars is looked up on the parent of StarsCamera; without one the
  // stars keep their position.
  engine::Transform* parent = StarsCamera ? StarsCamera->transform()->parent() : nullptr;
  engine::Camera* cam = parent ? parent->gameObject()->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  // Pixels that one world unit covers at depth 1; at depth d it covers this divided by d. With a
  // screen 1080 pixels high and a field of view of 60 degrees it is 540 / 0.577, about 935, so a
  // unit covers 100 pixels at a depth of about 9.35.
  const float pixelsPerUnitAtOne = static_cast<float>(engine::Screen::height()) * 0.5f /
                                   std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  const std::size_t n = std::min(fx->starFX.size(), stars.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto* rect = stars[i] ? stars[i]->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !fx->starFX[i]) continue;
    const engine::Rect r = rect->ScreenRect();
    // A slot that has no height yet would make the depth below a division by zero.
    if (r.height <= 0.0f) continue;
    // A unit-wide star covers its slot at the depth where one unit is the slot's height.
    const float depth = pixelsPerUnitAtOne / (r.height * kStarOverSlot);
    const engine::Vec2 c = r.center();
    fx->starFX[i]->transform()->SetPosition(cam->ScreenToWorldPoint({c.x, c.y, depth}));
    // The gold star is switched on as soon as its 3D star is active and is not switched off here,
    // so it remains when the 3D stars are hidden.
    if (fx->starFX[i]->ActiveSelf()) Show(stars[i], true);
  }
}

// Brings on the earned stars, then the interstitial, the buttons and the reward offer, in that
// order.
engine::Routine UIController::ShowRewardStars() {
  GameManager* gm = GameManager::instance;
  const int earned = gm ? gm->rewardedStars : 0;
  // Must run before the test for landing, which looks at the starsShown_ it sets.
  InstantiateStars(earned);
  // The 3D stars land a step later than the card's own would show: with them, each
  // gold star in the card comes on under its landing 3D star (AlignResultStars).
  const bool landing = starsShown_ && earned > 0;
  // Each star takes 0.85 s. Three stars last 2.55 s and the picture is taken at 2.25 s; with 3D
  // stars one more step makes it 3.4 s and 3.1 s.
  const float sequence = earned * kStarSeconds + (landing ? kStarSeconds : 0.0f);
  // The picture SHARE sends: the result card with its last star, before the ad.
  if (ShareScreenShot::instance)
    ShareScreenShot::instance->TakeScreenShot(
        std::max(kShareCaptureEarliest, sequence - kShareCaptureBeforeAd));
  // Limits the loops to the slots the card has, so a higher star count cannot index past them.
  const int shown = std::min(earned, static_cast<int>(stars.size()));
  for (int i = 0; i < shown; ++i) {
    if (!landing) Show(stars[static_cast<std::size_t>(i)], true);
    co_await engine::WaitForSecondsRealtime{kStarPop};
    co_await engine::WaitForSecondsRealtime{kStarHold};
    // Inside the loop, so the new record mark comes on after the first star's hold, and not at all
    // when no star is shown.
    if (gm && gm->showBestTimeNewRecord) Show(newRecordObject, true);
  }
  if (landing) co_await engine::WaitForSecondsRealtime{kStarSeconds};
  // Makes sure every earned star is lit, also where a 3D star was missing or its slot could not be
  // aligned.
  for (int i = 0; i < shown; ++i) Show(stars[static_cast<std::size_t>(i)], true);
  co_await engine::WaitForEndOfFrame{};
  // The 3D stars have landed: the card's gold stars stay, and nothing is drawn over
  // the panels that come next.
  Show(StarsCamera, false);
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial(0);
  PlayTween(MenuButton);
  PlayTween(RetryButton);
  PlayTween(NextButton);
  engine::Log("Number Of Revivals" + std::to_string(GameManager::NumberOfRevivals) +
              " Rewarded Stars : " + std::to_string(earned));
  // Once the result is counted up, the race's coins can be multiplied for a video.
  if (RewardTimer::instance && gm)
    RewardTimer::instance->EnableRewardPopup(static_cast<float>(gm->rewardedCoins),
                                             gm->currentLevel);
  // The count is static and would run on into the next race; it is cleared only after it has been
  // logged.
  GameManager::NumberOfRevivals = 0;
}

// ---------------------------------------------------------------- failure, revive, trial end

// The failure card covers the race alone: no briefing, banner or headline shows through
// it, and its title says what ended the race.
void UIController::ShowFailure(const std::string& title) {
  Show(challangeInfoPanel, false);
  Show(npcPanel, false);
  Show(FailedTimesUp, false);
  Show(failedStuntPanelOnComplete, false);
  Show(startCountdownPanel, false);
  Write(failureTitle, title);
  Show(LevelFailedPanel, true);
}

void UIController::OnCrash() {
  SwitchOffPostProcessing();
  // Read before ShowFailure, which hides FailedTimesUp; afterwards each failure would be titled as
  // a crash.
  const bool timeUp = FailedTimesUp && FailedTimesUp->ActiveSelf();
  ShowFailure(timeUp ? "TIME'S UP!" : "CRASHED!");
  if (AdsManager::Instance) AdsManager::Instance->ShowBigBanner(4);
  Show(inGameUIPanel, false);
  // The interstitial is left out once hasEnterenCheckpoint is set; the big banner shows either
  // way.
  if (!PlayerMove::hasEnterenCheckpoint && AdsManager::Instance)
    AdsManager::Instance->ShowInterstitial(3);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const int n = gm->currentLevel;
  switch (gm->levelModes) {
    case LevelType::Simple:
      engine::Log("Masla ha");
      AnalyticsManager::LevelEvent("Level", n, "Revive");
      Analytics::Logger().LogEvent("LevelProgression", "Revive", LevelValue());
      break;
    case LevelType::Challange:
      AnalyticsManager::LevelEvent("LevelProgression_Challenge", n, "Revive");
      Analytics::Logger().LogEvent("LevelProgression_Challenge", "Revive", LevelValue());
      break;
    case LevelType::Multiplayer:
      AnalyticsManager::LevelEvent("LevelProgression_Multiplayer", n, "Revive");
      Analytics::Logger().LogEvent("LevelProgression_Multiplayer", "Revive", LevelValue());
      break;
    case LevelType::BonusLevel:
      // A bonus level logs no revive event; its collected coins are paid out instead.
      RewardCoinsOnBonusFailed();
      break;
  }
}

// Adds the score and the collected coins to the player's balance and shows the sum. Each call pays
// again, so it must run once for a failed bonus race.
void UIController::RewardCoinsOnBonusFailed() {
  const int total = PlayerMove::score +
                    (GameManager::instance ? GameManager::instance->gameplayCoinsCollected : 0);
  if (restartGameOver_Panel) {
    // Found by its name in the scene: if that object is renamed the sum is no longer shown, but
    // the coins are still paid below.
    if (engine::Transform* child = restartGameOver_Panel->transform()->Find("RewardCoinsText")) {
      if (auto* t = child->gameObject()->GetComponent<engine::Text>())
        t->text = "YOU HAVE COLLECTED\n" + std::to_string(total) + " Coins";
      child->gameObject()->SetActive(true);
    }
  }
  if (GameEconomy* eco = Economy())
    eco->userstats.User_Coins(BalanceAfter(eco->userstats.user_Coins, total));
  engine::Log("Restart On bonus fail");
}

// Ends a challenge that was finished without enough flips. A trial race goes to its own ending,
// with no failure card and no failure events.
engine::Routine UIController::FailOnSuccesses() {
  if (IsTrialRace()) {
    TrialCompleted();
    engine::Log("Trial completed On failonsuccess");
    co_return;
  }
  Show(failedStuntPanelOnComplete, true);
  // The headline stands for two seconds of game time before ShowFailure hides it and puts the card
  // in its place.
  co_await engine::WaitForSeconds{2.0f};
  SwitchOffPostProcessing();
  ShowFailure("NOT ENOUGH FLIPS!");
  Show(restartGameOver_Panel, true);
  engine::Log("Restart On failonsuccess");
  if (AdsManager::Instance) AdsManager::Instance->ShowBigBanner(4);
  const int n = GameManager::instance ? GameManager::instance->currentLevel : 0;
  AnalyticsManager::LevelEvent("LevelProgression_Challenge", n, "Failed");
  Analytics::Logger().LogEvent("LevelProgression_Challenge", "Failed", LevelValue());
}

void UIController::ReviveUsingVideo() {
  ClickSound();
  AdsManager* ads = AdsManager::Instance;
  bool shown = false;
  if (ads) {
    // The reward is registered before the video is shown, so it is in place when the video ends.
    // The callback looks up the current instance instead of keeping this one, which may have been
    // destroyed by then.
    ads->RequestReward(AdsManager::RewardedVideoType::Revive, [] {
      if (UIController::instance) UIController::instance->RewardCompleted();
    });
    shown = ads->ShowRewardedVideo(1);
  }
  // Also reached without an AdsManager, so the player is told in both cases that there is no
  // video.
  if (!shown) Show(videoNotAvailable, true);
  GameManager* gm = GameManager::instance;
  if (gm && gm->levelModes == LevelType::Simple)
    Analytics::Logger().LogEvent("LevelDesignEvents", "ReviveClicked", LevelValue());
  if (gm && gm->levelModes == LevelType::Challange)
    Analytics::Logger().LogEvent("LevelDesignEvents", "ReviveClickedChallange", LevelValue());
}

// Undoes the failure once the reward is earned: the card goes, the race panel returns, the revive
// offer is reset and the bike goes back to its checkpoint.
void UIController::RewardCompleted() {
  Show(LevelFailedPanel, false);
  Show(inGameUIPanel, true);
  _i_reviveTime = 10;
  reviveStart = false;
  if (reviveCircle) reviveCircle->SetFillAmount(1.0f);
  Show(goToCheckpoint_RewardedVideoPanel, false);
  Show(restartGameOver_Panel, false);
  if (GameManager* gm = GameManager::instance; gm && gm->mainPlayer)
    gm->mainPlayer->ResetToCheckpoint();
  else if (auto* bike = engine::FindObjectOfType<Motorcycle_Controller>())
    bike->ResetToCheckpoint();
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  // Called for every revive, whatever ended the race.
  if (FuelSystem* fuel = engine::FindObjectOfType<FuelSystem>()) fuel->SuccessRefill();
}

void UIController::TrialCompleted() {
  // The finish, a crash and a challenge's missing flips can all end one trial; it ends once.
  if (trialEnding_) return;
  // Set before the coroutine starts, so a second ending during its two seconds is turned away.
  // Nothing here clears it again.
  trialEnding_ = true;
  // The race is over: a challenge's clock must not run out behind the notice.
  if (GameManager* gm = GameManager::instance) gm->timerEnabled = false;
  engine::Log("Trial over: level " +
              std::to_string(GameManager::instance ? GameManager::instance->currentLevel : 0));
  StartCoroutine("TrialEnd", TrialEnd());
}

engine::Routine UIController::TrialEnd() {
  co_await engine::WaitForSecondsRealtime{2.0f};
  // No key of this trial may outlive it, or the next ordinary race would be taken
  // for a trial.
  DeleteTrialKeys();
  // Shown only after the keys are deleted, so a player who leaves from this panel cannot take them
  // into the next race.
  Show(TrialCompletedPanel, true);
}

void UIController::Showbanner() {
  if (AdsManager::Instance) AdsManager::Instance->ShowBigBanner(4);
}

void UIController::OnDestroy() {
  // The next scene's controller may already have put itself here in its Awake, and its entry must
  // not be cleared.
  if (instance == this) instance = nullptr;
  RaceEvents::Detach(*this);
}

}  // namespace game
