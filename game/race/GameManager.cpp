#include "game/race/GameManager.h"

#include "game/events/RaceEvents.h"
#include "game/race/CourseSeeds.h"
#include "game/services/ScreenNotice.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/RainDropFilter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/MenuChoice.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race/Checkpoint.h"
#include "game/race/CompletionRewards.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/AnalyticsManager.h"
#include "game/track/LevelSign.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackSegment.h"

namespace game {

using engine::Prefs;

namespace {

// A float as the game's logs write it: shortest text, "." separator.
std::string LogFloat(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The names a level set's progress events go by: the app event and the logger event.
struct SetEvents {
  const char* appEvent;
  const char* loggerEvent;
};

SetEvents EventsOf(LevelType type) {
  switch (type) {
    case LevelType::Simple:
      return {"Level", "LevelProgression"};
    case LevelType::Challange:
      return {"LevelProgression_Challenge", "LevelProgression_Challenge"};
    case LevelType::Multiplayer:
      return {"LevelProgression_Multiplayer", "LevelProgression_Multiplayer"};
    case LevelType::BonusLevel:
      return {"LevelProgression_Bonus", "LevelProgression_Bonus"};
  }
  return {"Level", "LevelProgression"};
}

}  // namespace

// ---------------------------------------------------------------- creation and first run

void GameManager::Awake() {
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetTargetFrameRate(120);
  instance = this;
  CoinPurse::Attach(*this, *this);
  deatheffect = true;
  ReadChoices();
  // The park is none of the level sets and leaves the bonus cadence alone.
  if (!stuntPark) DecideLevelType();
}

namespace {

// A trial key whose number is outside its list names nothing to try: it is dropped
// with a log line, and the race takes the saved choice (and stays an ordinary race
// when no other trial key is left).
bool TrialKeyFits(const char* key, int first, int last, const char* what) {
  if (!Prefs::HasKey(key)) return false;
  const int value = Prefs::GetInt(key);
  if (value >= first && value <= last) return true;
  engine::LogError("GameManager: trial " + std::string(what) + " " + std::to_string(value) +
                   " is outside its list (" + std::to_string(first) + " to " +
                   std::to_string(last) + "); ignored");
  Prefs::DeleteKey(key);
  return false;
}

}  // namespace

void GameManager::ReadChoices() {
  currentLevel = Prefs::GetInt(PrefKeys::CurrentLevel, 1);
  GameEconomy* eco = Economy();
  if (!eco) {
    if (Prefs::HasKey(PrefKeys::TrialLevel)) currentLevel = Prefs::GetInt(PrefKeys::TrialLevel);
    return;
  }
  const int levels = static_cast<int>(LevelsInSet(*eco, LevelSetOf(MenuChoice::modeType).type));
  if (TrialKeyFits(PrefKeys::TrialLevel, 1, levels, "level"))
    currentLevel = Prefs::GetInt(PrefKeys::TrialLevel);
  const int characters = static_cast<int>(eco->characters.size());
  currentCharacter = TrialKeyFits(PrefKeys::TrialCharacter, 0, characters - 1, "character")
                         ? Prefs::GetInt(PrefKeys::TrialCharacter)
                         : eco->userstats.user_Current_Character;
  const int vehicles = static_cast<int>(eco->vehicles.size());
  currentVehicle = TrialKeyFits(PrefKeys::TrialVehicle, 0, vehicles - 1, "vehicle")
                       ? Prefs::GetInt(PrefKeys::TrialVehicle)
                       : eco->userstats.user_Current_Vehicle;
}

void GameManager::ForceBonusRace() {
  // More races than any bonus cadence asks for; the cadence itself is content.
  levelsPlayed = std::numeric_limits<int>::max() / 2;
}

void GameManager::DecideLevelType() {
  if (!BonusRaceNext(BonusLoad)) {
    // Any index past the challenge set races as the third set.
    const int mode = MenuChoice::modeType;
    levelModes =
        mode == 0 ? LevelType::Simple : (mode == 1 ? LevelType::Challange : LevelType::Multiplayer);
  } else {
    levelModes = LevelType::BonusLevel;
    levelsPlayed = 0;
  }
}

void GameManager::Start() {
  if (stuntPark) {
    StartStuntPark();
    return;
  }
  if (!BuildCourse()) {
    courseMissing = true;
    engine::LogError("GameManager: level " + std::to_string(currentLevel) +
                     " has no course to race on; back to the menu");
    // The notice outlives this scene and shows on the menu the player lands on.
    ScreenNotice::Show(levelModes == LevelType::BonusLevel
                           ? std::string("The bonus course could not be built; back to the menu")
                           : "Level " + std::to_string(currentLevel) +
                                 " could not be built (its course data has a fault)",
                       6.0f);
    StartCoroutine(BackToMenu());
    return;
  }
  PlayerMove::hasEnterenCheckpoint = false;
  PlayerMove::score = 0;
  if (RaceEvents* hud = RaceEvents::Current()) {
    // The course's level sign is where the level number shows in the world.
    auto* sign = engine::FindObjectOfType<LevelSign>();
    hud->ShowLevelName(
        levelModes == LevelType::BonusLevel ? std::string("BONUS") : std::to_string(currentLevel),
        sign ? sign->GetComponent<engine::Text>() : nullptr);
  }
  SendStartEvents();
  trackDistance = MeasureCourse();
  PlaceCheckpointMarks();
  const std::string level = "Level " + std::to_string(currentLevel);
  Analytics::Logger().LogEvent("GameDesign", level,
                               "Character" + std::to_string(currentCharacter + 1));
  Analytics::Logger().LogEvent("GameDesign", level, "Vehicle" + std::to_string(currentVehicle + 1));
}

bool GameManager::BuildCourse() {
  TrackGenerator* gen = trackGenerator.get();
  if (levelModes == LevelType::BonusLevel) {
    return gen && gen->GenerateBonusTrackPredefinedAtRuntime(engine::Random::Range(1, 6));
  }
  if (!generateTrackAtStart) return true;
  // The course is built from a seed the ghost keeper picks (the stored ghost's, so the
  // ghost rides the same gaps and heights), when the scene has one.
  if (CourseSeeds* seeds = CourseSeeds::Current(); gen && seeds) {
    const std::size_t index = static_cast<std::size_t>(std::max(0, currentLevel - 1));
    const std::string order =
        index < gen->predefinedTrackOrders.size() ? gen->predefinedTrackOrders[index] : "";
    engine::Random::InitState(seeds->PrepareCourse(levelModes, currentLevel, order));
  }
  return gen && gen->GenerateTrackPredefinedAtRuntime(currentLevel);
}

void GameManager::StartStuntPark() {
  PlayerMove::hasEnterenCheckpoint = false;
  PlayerMove::score = 0;
  Motorcycle_Controller::score = 0;
  if (RaceEvents* hud = RaceEvents::Current()) hud->ShowLevelName("PARK", nullptr);
  Analytics::Logger().LogEvent("LevelDesignEvents", "StuntPark", "Started");
  trackDistance = MeasureCourse();
  timerEnabled = true;
}

engine::Routine GameManager::BackToMenu() {
  // One frame later, so the scene that failed has finished its own first run.
  co_await engine::NextFrame{};
  engine::Engine::Get().LoadScene(kMenuScene);
}

void GameManager::SendStartEvents() {
  const std::string level = LevelText();
  switch (levelModes) {
    case LevelType::Simple:
      AnalyticsManager::LevelEvent("Level", currentLevel, "Start");
      Analytics::Logger().LogEvent("LevelProgression", "Started", level);
      StartCoroutine("StartRace", StartRace(4));
      break;
    case LevelType::Challange:
      awaitingStart = true;
      PlayerMove::isControllable = false;
      SetReverseTimer();
      AnalyticsManager::LevelEvent("LevelProgression_Challenge", currentLevel, "Start");
      Analytics::Logger().LogEvent("LevelProgression_Challenge", "Started", level);
      if (RaceEvents* hud = RaceEvents::Current()) hud->ShowChallengeBriefing();
      break;
    case LevelType::Multiplayer:
      AnalyticsManager::LevelEvent("LevelProgression_Multiplayer", currentLevel, "Start");
      Analytics::Logger().LogEvent("LevelProgression_Multiplayer", "Started", level);
      // Every set races against the clock from the countdown on, as the career does.
      StartCoroutine("StartRace", StartRace(4));
      break;
    case LevelType::BonusLevel:
      Analytics::Logger().LogEvent("LevelDesignEvents", "BonusLevel", "Started");
      StartCoroutine("StartRace", StartRace(4));
      break;
  }
}

engine::Vec3 GameManager::CourseEndPoint() const {
  if (stuntPark) return parkFinish ? parkFinish->transform()->position() : engine::Vec3(0.0f);
  const TrackGenerator* gen = trackGenerator.get();
  if (!gen || !gen->currentEndSegment || !gen->currentEndSegment->segmentEndPoint) return {};
  return gen->currentEndSegment->segmentEndPoint->position();
}

int GameManager::RaceScore() const {
  return stuntPark ? Motorcycle_Controller::score : PlayerMove::score;
}

float GameManager::MeasureCourse() const {
  if (stuntPark) return std::abs(CourseEndPoint().x);
  const TrackGenerator* gen = trackGenerator.get();
  if (!gen || !gen->currentStartSegment) return 0.0f;
  return glm::distance(gen->currentStartSegment->transform()->position(), CourseEndPoint());
}

void GameManager::PlaceCheckpointMarks() {
  checkList.clear();
  // One checkpoint gets no mark. We leave off the start line, whose mark would sit
  // at the very start of the bar; without one, the last checkpoint found.
  Checkpoint* startLine = nullptr;
  for (Checkpoint* c : engine::FindObjectsOfType<Checkpoint>()) {
    if (c->isStartLineCheckpoint && !startLine)
      startLine = c;
    else
      checkList.push_back(c->gameObject());
  }
  if (!startLine && !checkList.empty()) checkList.pop_back();
  RaceEvents* hud = RaceEvents::Current();
  engine::Transform* row = hud ? hud->CheckpointMarkRow() : nullptr;
  if (!row || !checkpointSliderPrefab || trackDistance <= 0.0f) return;
  for (const auto& cp : checkList) {
    if (!cp) continue;
    engine::GameObject* mark = engine::Instantiate(checkpointSliderPrefab.get(), row);
    if (auto* slider = mark->GetComponent<engine::Slider>())
      slider->SetValue(glm::distance(CourseEndPoint(), cp->transform()->position()) /
                       trackDistance);
  }
}

// ---------------------------------------------------------------- countdown and timer

engine::Routine GameManager::StartRace(int time) {
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  PlayerMove::isControllable = false;
  countdownLength = static_cast<float>(time);
  countdownLeft = countdownLength;
  co_await engine::WaitForSeconds{static_cast<float>(time)};
  countdownLeft = 0.0f;
  // A vehicle that crashed during the countdown stays out of control.
  if (PlayerMove::crashed) co_return;
  awaitingStart = false;
  PlayerMove::isControllable = true;
  timerEnabled = true;
}

void GameManager::SetReverseTimer() {
  trackDistance = MeasureCourse();
  engine::Log("trackDistance: " + LogFloat(trackDistance));
  float multiplier = 15.0f;
  GameEconomy* eco = Economy();
  const int index = currentLevel - 1;
  if (eco && index >= 0 && index < static_cast<int>(eco->level_detailsChallange.size()))
    multiplier = eco->level_detailsChallange[static_cast<std::size_t>(index)].TimeOffsetMultiplier;
  Reverse_Time = (trackDistance / 5.0f) * static_cast<float>(multiplier) * 0.5f;
}

void GameManager::Update() {
  if (courseMissing) return;
  if (timerEnabled) TickTimer(engine::Time::deltaTime() * engine::Time::timeScale());
  if (countdownLeft > 0.0f)
    countdownLeft = std::max(0.0f, countdownLeft - engine::Time::deltaTime());
  PlayerMove* player = mainPlayer.get();
  if (stuntPark) {
    TrackParkProgress();
    return;
  }
  if (!ended && player) {
    TotalDistanceCovered = glm::distance(CourseEndPoint(), player->transform()->position());
    ratio = trackDistance > 0.0f ? TotalDistanceCovered / trackDistance : 0.0f;
    if (RaceEvents* hud = RaceEvents::Current()) hud->ShowProgress(ratio);
  }
  if (stuntDetect && player) stuntDetect->transform()->SetPosition(player->transform()->position());
}

void GameManager::TickTimer(float step) {
  gameplayTimer += step;
  if (levelModes != LevelType::Challange) return;
  Reverse_Time -= step;
  if (Reverse_Time < 0.01f) TimeUp();
}

void GameManager::TimeUp() {
  timerEnabled = false;
  if (mainPlayer) mainPlayer->isFinshed = true;
  RaceEvents* hud = RaceEvents::Current();
  // The vehicle is finished, so a revive could not bring it back to the
  // checkpoint: a time-up offers the restart only.
  if (hud) hud->ShowRestartOffer();
  engine::Log("Restart On Times up");
  if (hud) hud->ShowTimeUp();
  LevelFailed(4.0f);
}

// ---------------------------------------------------------------- completion and failure

void GameManager::LevelComplete(float delay) {
  if (ended) return;
  ended = true;
  timerEnabled = false;
  trackDistance = MeasureCourse();
  engine::Log("trackDistance: " + LogFloat(trackDistance));
  engine::Log("optimalClearTime: " + LogFloat(trackDistance / 5.0f));
  engine::Log("gameplayTimer: " + LogFloat(gameplayTimer));
  rewardedStars = StarsForRevivals(NumberOfRevivals);
  PayPendingCombo();
  if (stuntPark)
    SettleStuntPark();
  else if (levelModes == LevelType::BonusLevel)
    SettleBonus();
  else
    SettleLevel();
  StartCoroutine("LevelCompleteCoroutine", LevelCompleteCoroutine(delay));
}

namespace {

// The record list of a level set, with its unlock key; none for a bonus level.
struct SetRecords {
  GameEconomy::LevelDetails* record = nullptr;
  const char* unlockKey = PrefKeys::LevelsUnlocked;
  int levelCount = 0;
};

template <typename List>
SetRecords RecordIn(List& list, std::size_t index, const char* key) {
  return {index < list.size() ? &list[index] : nullptr, key, static_cast<int>(list.size())};
}

SetRecords RecordsOf(GameEconomy& eco, LevelType type, int level) {
  const auto index = static_cast<std::size_t>(level - 1);
  if (level < 1) return {};
  switch (type) {
    case LevelType::Simple:
      return RecordIn(eco.level_details, index, PrefKeys::LevelsUnlocked);
    case LevelType::Challange:
      return RecordIn(eco.level_detailsChallange, index, PrefKeys::ChallangeUnlocked);
    case LevelType::Multiplayer:
      return RecordIn(eco.level_detailsMultiplayer, index, PrefKeys::MultiplayerUnlocked);
    case LevelType::BonusLevel:
      break;
  }
  return {};
}

}  // namespace

float GameManager::RecordBestTime() const {
  GameEconomy* eco = Economy();
  if (!eco || stuntPark) return 0.0f;
  const SetRecords set = RecordsOf(*eco, levelModes, currentLevel);
  return set.record ? set.record->best_time : 0.0f;
}

void GameManager::PayPendingCombo() {
  // A bystander combo still waiting for its banner to close is paid with the race,
  // so the result's coins collected are the coins paid.
  if (npcHit_counter <= 0) return;
  gameplayCoinsCollected += 2 * npcHit_counter;
  npcHit_counter = 0;
}

void GameManager::SettleLevel() {
  GameEconomy* eco = Economy();
  if (!eco) {
    engine::LogError("GameManager: no economy data; the completion pays nothing");
    return;
  }
  const SetRecords set = RecordsOf(*eco, levelModes, currentLevel);
  GameEconomy::LevelDetails* record = set.record;
  if (!record) {
    engine::LogError("GameManager: level " + std::to_string(currentLevel) +
                     " has no record in its set; the completion pays nothing");
    return;
  }
  if (levelModes == LevelType::Challange) {
    record->Reward_coins = kChallengeRewardCoins;
    engine::Log("CoinsBata" + std::to_string(record->Reward_coins));
  }
  const LevelRecordState before{record->completed, record->best_time, record->most_Stars,
                                record->Reward_coins};
  const RaceOutcome race{levelModes, rewardedStars, gameplayCoinsCollected, PlayerMove::score,
                         gameplayTimer};
  const CompletionSettlement s = SettleCompletion(before, race);
  if (s.setCompleted) record->Completed(true);
  if (s.setBestTime) record->Best_time(s.bestTime);
  if (s.setMostStars) record->Most_Stars(s.mostStars);
  showBestTimeNewRecord = s.showBestTimeNewRecord;
  timeCompleteCoins = s.timeCompleteCoins;
  rewardedCoins = s.rewardedCoins;
  eco->userstats.User_Coins(BalanceAfter(eco->userstats.user_Coins, rewardedCoins));
  UnlockNext(set.unlockKey, set.levelCount);
  const SetEvents names = EventsOf(levelModes);
  AnalyticsManager::LevelEvent(names.appEvent, currentLevel, "Complete");
  Analytics::Logger().LogEvent(names.loggerEvent, "Completed", LevelText());
}

void GameManager::UnlockNext(const char* key, int levelCount) {
  const int unlocked = Prefs::GetInt(key, 1);
  if (currentLevel >= unlocked && unlocked < levelCount) Prefs::SetInt(key, currentLevel + 1);
}

void GameManager::SettleBonus() {
  rewardedCoins = bonudRewardGive + gameplayCoinsCollected + PlayerMove::score;
  if (GameEconomy* eco = Economy())
    eco->userstats.User_Coins(BalanceAfter(eco->userstats.user_Coins, rewardedCoins));
  const SetEvents names = EventsOf(LevelType::BonusLevel);
  AnalyticsManager::LevelEvent(names.appEvent, currentLevel, "Complete");
  Analytics::Logger().LogEvent(names.loggerEvent, "Completed", LevelText());
}

// The park keeps no records: it pays what was picked up and the flip points.
void GameManager::SettleStuntPark() {
  timeCompleteCoins = Motorcycle_Controller::score;
  rewardedCoins = gameplayCoinsCollected + Motorcycle_Controller::score;
  if (GameEconomy* eco = Economy())
    eco->userstats.User_Coins(BalanceAfter(eco->userstats.user_Coins, rewardedCoins));
  Analytics::Logger().LogEvent("LevelDesignEvents", "StuntPark", "Completed");
}

void GameManager::TrackParkProgress() {
  if (ended || trackDistance <= 0.0f) return;
  const auto* bike = engine::FindObjectOfType<Motorcycle_Controller>();
  if (!bike || !bike->body) return;
  TotalDistanceCovered = std::abs(CourseEndPoint().x - bike->body->transform()->position().x);
  ratio = TotalDistanceCovered / trackDistance;
  if (RaceEvents* hud = RaceEvents::Current()) hud->ShowProgress(ratio);
}

engine::Routine GameManager::LevelCompleteCoroutine(float delay) {
  co_await engine::WaitForSeconds{delay};
  engine::Time::SetTimeScale(0.0f);
  if (RaceEvents* hud = RaceEvents::Current()) hud->OnLevelComplete();
}

void GameManager::LevelFailed(float delay) { StartCoroutine("Failed", Failed(delay)); }

engine::Routine GameManager::Failed(float delay) {
  co_await engine::WaitForSeconds{delay};
  if (RaceEvents* hud = RaceEvents::Current()) hud->OnCrash();
}

void GameManager::FuelFailedLog() {
  if (levelModes == LevelType::BonusLevel) return;
  const SetEvents names = EventsOf(levelModes);
  AnalyticsManager::LevelEvent(names.appEvent, currentLevel, "FuelFailed");
  Analytics::Logger().LogEvent(names.loggerEvent, "FuelFailed", LevelText());
}

void GameManager::StuntCompleted(const std::string& stuntsType) {
  if (mainPlayer) mainPlayer->StuntsComplete(stuntsType);
}

// ---------------------------------------------------------------- presentation

void GameManager::ActiveWaterSplash(bool _b_Activate) {
  _b_activatingWaterSplash = _b_Activate;
  StartCoroutine("AddingWaterOnScreen", AddingWaterOnScreen());
  if (_CFP_waterSplash) _CFP_waterSplash->SetEnabled(_b_Activate);
}

engine::Routine GameManager::AddingWaterOnScreen() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  // Several of these may run at once (a jet's exit, a lift's exit that never put
  // drops on, a jet again): each steps the shared level, which stays within 0..1.
  fadeAmount = std::clamp(fadeAmount, 0.0f, 1.0f);
  if (_CFP_waterSplash) _CFP_waterSplash->Fade = fadeAmount;
  fadeAmount = std::clamp(fadeAmount + (_b_activatingWaterSplash ? 0.5f : -0.5f), 0.0f, 1.0f);
  const bool done = _b_activatingWaterSplash ? fadeAmount >= 1.0f : fadeAmount <= 0.0f;
  if (done) {
    StopCoroutine("AddingWaterOnScreen");
    co_return;
  }
  StartCoroutine("AddingWaterOnScreen", AddingWaterOnScreen());
}

void GameManager::SetScreenResolution(int newHeight) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const int width = static_cast<int>(w / h * static_cast<float>(newHeight));
  engine::Log("(" + std::to_string(width) + ", " + std::to_string(newHeight) + ")");
  // A phone switches its screen mode; on the desktop the window keeps its size and
  // mode, and the 3D frame is drawn at this height and scaled to the window.
  if (engine::Application::platform() == engine::RuntimePlatform::Other)
    engine::Screen::SetRenderHeight(newHeight);
  else
    engine::Screen::SetResolution(width, newHeight, true);
}

void GameManager::Hop(float direction) {
  engine::Log("InGameManager");
  // The hop button reaches the motorcycle, the only vehicle that hops.
  if (auto* bike = engine::FindObjectOfType<Motorcycle_Controller>()) bike->Hop(direction);
}

PlayerMove* GameManager::CoinRacer() const { return mainPlayer.get(); }

void GameManager::AddCoin() { gameplayCoinsCollected += 1; }

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  CoinPurse::Detach(*this);
}

}  // namespace game
