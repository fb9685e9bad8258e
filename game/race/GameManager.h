#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/LevelSets.h"
#include "game/track/CoinPurse.h"

namespace engine {
class Animator;
class RainDropFilter;
}  // namespace engine

namespace game {

class PlayerMove;
class TrackGenerator;

// The race scene's controller: decides the level type, builds and measures the
// course, runs the countdown, the race timer and the challenge time limit, and
// settles a completed race into the economy records.
class GameManager final : public engine::Behaviour, public CoinPurse {
  FLUME_COMPONENT(GameManager)
 public:
  static inline int levelsPlayed = 0;
  // Makes the race scene's next start a bonus race, as enough races in a row would.
  static void ForceBonusRace();
  // Whether a race scene whose controller has this bonus cadence races the bonus
  // course when it starts now (what its Awake decides).
  static bool BonusRaceNext(int bonusLoad) { return levelsPlayed >= bonusLoad; }
  static inline int NumberOfRevivals = 0;
  static inline engine::Ref<GameManager> instance;

  LevelType levelModes = LevelType::Simple;
  bool generateTrackAtStart = true;
  int currentLevel = 1;
  int currentCharacter = 0;
  int currentVehicle = 0;
  bool ended = false;
  bool timerEnabled = false;
  engine::Ref<TrackGenerator> trackGenerator;
  engine::Ref<PlayerMove> mainPlayer;
  engine::Ref<engine::Animator> bikeVirtualCamAnimator;
  float gameplayTimer = 0.0f;
  int gameplayCoinsCollected = 0;
  int rewardedStars = 0;
  int rewardedCoins = 0;
  int timeCompleteCoins = 0;
  bool showBestTimeNewRecord = false;
  float trackDistance = 0.0f;
  bool deatheffect = true;
  engine::Ref<engine::GameObject> stuntDetect;
  engine::Ref<engine::RainDropFilter> _CFP_waterSplash;
  int npcHit_counter = 0;
  float Reverse_Time = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> checkList;
  engine::Ref<engine::GameObject> checkpointSliderPrefab;
  int BonusLoad = 3;
  int bonudRewardGive = 100;
  bool _b_activatingWaterSplash = false;
  float fadeAmount = 0.0f;
  float TotalDistanceCovered = 0.0f;
  float ratio = 0.0f;
  // Set when the level has no course to race on; the scene then returns to the menu.
  bool courseMissing = false;
  // The stunt park: a fixed course for the motorcycle, outside the three level sets.
  // It builds no course, keeps no level records and pays its coins and flip points.
  bool stuntPark = false;
  // A challenge waits for its briefing's START: no control, no clock until then.
  bool awaitingStart = false;

  // The start countdown: its length and the game time still to run (0 when none runs).
  float countdownLength = 0.0f;
  float countdownLeft = 0.0f;

  engine::Routine StartRace(int time);
  void SetReverseTimer();
  void LevelComplete(float delay);
  engine::Routine LevelCompleteCoroutine(float delay);
  void LevelFailed(float delay);
  void FuelFailedLog();
  void StuntCompleted(const std::string& stuntsType);
  void ActiveWaterSplash(bool _b_Activate);
  static void SetScreenResolution(int newHeight);
  void Hop(float direction);

  // CoinPurse: the water vehicle racing and the race's coin count.
  PlayerMove* CoinRacer() const override;
  void AddCoin() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The course end point (the end segment's end point), or the origin without a course.
  engine::Vec3 CourseEndPoint() const;
  // The flip points of this race: the motorcycle's in the stunt park, else the water vehicle's.
  int RaceScore() const;
  // The best time stored for this level in its own set (0: none, a bonus level or the park).
  float RecordBestTime() const;
  // Pays a bystander combo whose banner is still up into the coins collected.
  void PayPendingCombo();
  // The stunt park's finish line, where its course ends (none in the other races).
  engine::Ref<engine::GameObject> parkFinish;

 private:
  void ReadChoices();
  void DecideLevelType();
  bool BuildCourse();
  void SendStartEvents();
  void PlaceCheckpointMarks();
  void TickTimer(float step);
  void TimeUp();
  void SettleLevel();
  void SettleBonus();
  void StartStuntPark();
  void SettleStuntPark();
  void TrackParkProgress();
  void UnlockNext(const char* key, int levelCount);
  engine::Routine Failed(float delay);
  engine::Routine AddingWaterOnScreen();
  engine::Routine BackToMenu();
  float MeasureCourse() const;
  std::string LevelText() const { return "Level" + std::to_string(currentLevel); }
};

}  // namespace game
