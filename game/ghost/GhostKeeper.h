#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/LevelSets.h"
#include "game/ghost/GhostModel.h"
#include "game/ghost/GhostRecorder.h"
#include "game/race/CourseSeeds.h"

namespace engine {
class Text;
}

namespace game {

class GameManager;

// The race's ghost: picks the course's seed (the stored ghost's, when there is one to
// race), rides the see-through copy of the best run in step with the race clock, shows
// the gap to it at each checkpoint and at the finish, records this run, and keeps it
// as the level's ghost when it is the first completed run or beats the stored one.
// Bonus races are recorded (for their replay) but keep no ghost.
class GhostKeeper final : public engine::Behaviour, public CourseSeeds {
  FLUME_COMPONENT(GhostKeeper)
 public:
  // The race's keeper; reads empty once its object is gone.
  static inline engine::Ref<GhostKeeper> instance;
  // A seed the next races must be built from (the command line's), or none.
  static inline std::optional<std::uint32_t> requestedSeed;

  // The HUD's gap text, the plate it shows on (switched with it), and how long it shows.
  engine::Ref<engine::Text> gapText;
  engine::Ref<engine::GameObject> gapPlate;
  float gapSeconds = 3.0f;
  float ghostOpacity = 0.45f;

  // What this race had to do with ghosts: the raced ghost's time, if one was raced,
  // and whether this run became the level's ghost.
  std::optional<float> racedGhostTime;
  bool ghostSaved = false;

  // Called as the course of an ordinary level is built: loads the level's ghost and
  // returns the seed the course is to be built from.
  std::uint32_t PrepareCourse(LevelType type, int level, const std::string& order) override;
  bool racingGhost() const { return racing_; }
  const std::optional<GhostRun>& storedGhost() const { return stored_; }
  // This race's recording so far (what a replay plays).
  const GhostRun& recording() const { return recorder_.run(); }
  // Holds the recording still (a replay is showing); Resume lets it go on.
  void Hold(bool on) { held_ = on; }
  // Shows or hides the see-through ghost (a replay hides it).
  void ShowGhost(bool on) { model_.Show(on); }

  // "-0.42" ahead of the ghost, "+1.10" behind it (seconds, to the hundredth).
  static std::string GapText(float gap);
  // The level set's name in ghost files: "career", "challenge", "third" ("bonus").
  static const char* SetName(LevelType type);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void BeginRecording(GameManager& gm);
  void WatchCheckpoints(float raceTime);
  void Finish(GameManager& gm);
  void ShowGap(float gap);
  void ShowGapPlate(bool on);
  void KeepIfBest();
  void PlaceGhost(float raceTime);

  GhostCourse course_;
  bool ghostKept_ = false;  // an ordinary level: a completed run may become its ghost
  std::optional<GhostRun> stored_;
  bool racing_ = false;
  GhostModel model_;
  GhostRecorder recorder_;
  engine::Ref<engine::GameObject> lastCheckpoint_;
  int checkpointsPassed_ = 0;
  bool finished_ = false;
  bool held_ = false;
  float afterEnd_ = 0.0f;
  float gapLeft_ = 0.0f;
};

}  // namespace game
