/*
 * Chooses the ghost a race runs against, records the race and stores it as the new ghost when it
 * is faster. PrepareCourse comes first: it loads the level's file and settles the course's seed.
 * Update then starts the recorder with the race, feeds it, compares times at checkpoints and
 * closes the run once, guarded by finished_; LateUpdate places the ghost from the same race clock.
 * racing_ is set only while stored_ holds a run, which is why later code reads stored_ after
 * testing racing_ alone.
 */
#include "game/ghost/GhostKeeper.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ghost/GhostFile.h"
#include "game/progress/PrefKeys.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/PlayerScript.h"

namespace game {

namespace {

// A level's course when no seed is asked for: the seed the game's random numbers start
// from, so a headless race builds the course it always has, and every race of a level is
// ridden on the same gaps and heights (its best times compare).
constexpr std::uint32_t kDefaultCourseSeed = 0x5eed;
// The roll-out after the finish a replay shows.
constexpr float kRecordAfterEnd = 5.0f;
const engine::Vec4 kAhead{0.25f, 0.92f, 0.35f, 1.0f};
const engine::Vec4 kBehind{0.98f, 0.27f, 0.22f, 1.0f};
const engine::Vec4 kLevel{1.0f, 1.0f, 1.0f, 1.0f};

std::string TimeText(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(seconds));
  return buf;
}

// The race has started for the ghost and the recording: the clock runs, or (in the
// sets without a countdown) the vehicle is under control.
bool RaceStarted(const GameManager& gm) {
  // A running clock is enough in any set; control of the vehicle counts only in the two sets named
  // below.
  if (gm.timerEnabled) return true;
  const bool noCountdown =
      gm.levelModes == LevelType::Multiplayer || gm.levelModes == LevelType::BonusLevel;
  return noCountdown && PlayerMove::isControllable;
}

}  // namespace

// These names go into the ghost's file name and into the course stored inside it, so changing one
// cuts its set off from the ghosts already saved.
const char* GhostKeeper::SetName(LevelType type) {
  switch (type) {
    case LevelType::Simple:
      return "career";
    case LevelType::Challange:
      return "challenge";
    case LevelType::Multiplayer:
      return "third";
    case LevelType::BonusLevel:
      return "bonus";
  }
  return "career";
}

// Rounds to whole hundredths before choosing the sign, so sign and digits agree: -1.257 gives
// "-1.26", and -0.004 gives "0.00" without a minus. A gap that is not finite also reads "0.00".
std::string GhostKeeper::GapText(float gap) {
  const long long hundredths =
      std::isfinite(gap) ? std::llround(static_cast<double>(gap) * 100.0) : 0;
  if (hundredths == 0) return "0.00";
  const long long a = std::llabs(hundredths);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%lld.%02lld", hundredths < 0 ? '-' : '+', a / 100, a % 100);
  return buf;
}

void GhostKeeper::Awake() {
  instance = this;
  CourseSeeds::Attach(*this, *this);
  // A bonus race builds no ordinary course; its recording is for its replay only.
  course_.set = SetName(LevelType::BonusLevel);
}

void GhostKeeper::OnDestroy() {
  model_.Destroy();
  // Another keeper may have taken the place since; its pointer must stay.
  if (instance == this) instance = nullptr;
  CourseSeeds::Detach(*this);
}

std::uint32_t GhostKeeper::PrepareCourse(LevelType type, int level, const std::string& order) {
  // The seed is 0 only until the choice at the end of this method.
  course_ = {SetName(type), level, order, 0};
  ghostKept_ = type != LevelType::BonusLevel;
  stored_.reset();
  racing_ = false;
  racedGhostTime.reset();
  const std::string path = GhostFile::PathFor(course_.set, level);
  GhostRun ghost;
  std::string why;
  if (GhostFile::Load(path, ghost, why)) {
    // The file's name proves nothing about its content, so the run must name this set, level and
    // track order itself and be completed. The first test that fails gives the reason and leaves
    // stored_ empty.
    if (ghost.course.set != course_.set || ghost.course.level != level)
      why =
          "it is the ghost of " + ghost.course.set + " level " + std::to_string(ghost.course.level);
    else if (ghost.course.order != order)
      why = "it names another course (track order \"" + ghost.course.order +
            "\", the level's is \"" + order + "\")";
    else if (!ghost.completed)
      why = "it holds no completed run";
    else
      stored_ = std::move(ghost);
  }
  // A missing file leaves the reason empty and so is not logged.
  if (!why.empty()) engine::LogWarning("Ghost: " + path + " is ignored: " + why);
  const bool wanted = engine::Prefs::GetInt(PrefKeys::Ghost, PrefDefaults::Ghost) != 0;
  if (stored_ && requestedSeed && *requestedSeed != stored_->course.seed)
    engine::LogInfo("Ghost: seed " + std::to_string(*requestedSeed) +
                    " is not the ghost's course (seed " + std::to_string(stored_->course.seed) +
                    "); racing without it");
  // stored_ is kept even when the ghost is not raced, because KeepIfBest still needs its time as
  // the one to beat.
  racing_ = stored_ && wanted && (!requestedSeed || *requestedSeed == stored_->course.seed);
  // A raced ghost brings its own seed, since its path only fits that course. With a ghost on seed
  // 7, a request for 9 gives course 9 and no ghost; no request gives 7, or the default seed when
  // ghosts are switched off.
  if (racing_) {
    course_.seed = stored_->course.seed;
    racedGhostTime = stored_->raceTime;
  } else if (requestedSeed) {
    course_.seed = *requestedSeed;
  } else {
    course_.seed = kDefaultCourseSeed;
  }
  return course_.seed;
}

void GhostKeeper::Update() {
  GameManager* gm = GameManager::instance;
  PlayerMove* player = gm ? gm->mainPlayer.get() : nullptr;
  if (gapLeft_ > 0.0f) {
    // Unscaled time, so slowed or stopped game time does not keep the plate up. It runs before the
    // early return below, so the plate also goes when there is no player.
    gapLeft_ -= engine::Time::unscaledDeltaTime();
    if (gapLeft_ <= 0.0f) ShowGapPlate(false);
  }
  if (!player || gm->courseMissing) return;
  // Tried again each frame until the model reports itself built.
  if (racing_ && !model_.built())
    if (const auto* setup = player->GetComponent<PlayerScript>())
      model_.Build(*setup, *stored_, ghostOpacity, "GhostRider");
  // Without the finished_ test, a recorder that has stopped after the finish would begin a new run
  // here.
  if (!recorder_.recording() && !finished_ && RaceStarted(*gm)) BeginRecording(*gm);
  const float dt = engine::Time::deltaTime();
  if (recorder_.recording() && !held_)
    recorder_.Step(dt, *player, gm->gameplayTimer, gm->bikeVirtualCamAnimator.get());
  // Before Finish, so a checkpoint reached in the last frame is still noted before the run is
  // ended.
  WatchCheckpoints(gm->gameplayTimer);
  if (gm->ended && !finished_) Finish(*gm);
  // Once finished, the recorder goes on for the roll-out, measured in game time. Finish has
  // already saved its copy, so these samples do not reach the file.
  if (finished_ && recorder_.recording() && (afterEnd_ += dt) > kRecordAfterEnd) recorder_.Stop();
}

void GhostKeeper::LateUpdate() {
  // The see-through copy is only ever seen: an unwatched race (headless) leaves it be,
  // and a watched frame places it from the race clock again.
  if (!racing_ || !model_.built() || !GameManager::instance) return;
  if (!engine::Engine::Get().Watched()) return;
  PlaceGhost(GameManager::instance->gameplayTimer);
}

void GhostKeeper::PlaceGhost(float raceTime) {
  std::size_t a = 0, b = 0;
  float t = 0.0f;
  GhostModel::Find(*stored_, raceTime, a, b, t);
  // A ghost file may hold zero samples and still decode; a and b would then index nothing.
  if (stored_->poses.empty()) return;
  model_.Apply(stored_->poses[a], stored_->poses[b], t);
}

void GhostKeeper::BeginRecording(GameManager& gm) {
  recorder_.Begin(course_, *gm.mainPlayer, gm.currentVehicle, gm.currentCharacter);
}

void GhostKeeper::WatchCheckpoints(float raceTime) {
  engine::GameObject* cp = Checkpoint::lastPoint.get();
  if (!cp || cp == lastCheckpoint_.get()) return;
  // Remembered before the start-line test, so each point is handled once and the start line is not
  // looked at again every frame.
  lastCheckpoint_ = cp;
  const auto* c = cp->GetComponent<Checkpoint>();
  if (!c || c->isStartLineCheckpoint) return;
  // Counts the points passed after the start line, from 0. Times are paired with the ghost's by
  // this order, not by which checkpoint it is; past the end of the ghost's list no gap is shown.
  const std::size_t index = static_cast<std::size_t>(checkpointsPassed_++);
  recorder_.Checkpoint(raceTime);
  if (racing_ && index < stored_->checkpointTimes.size())
    ShowGap(raceTime - stored_->checkpointTimes[index]);
}

void GhostKeeper::Finish(GameManager& gm) {
  finished_ = true;
  const float time = gm.gameplayTimer;
  // Must come before KeepIfBest, which takes its run from the recorder.
  recorder_.End(time, true);
  if (racing_) ShowGap(time - stored_->raceTime);
  KeepIfBest();
}

void GhostKeeper::KeepIfBest() {
  if (!ghostKept_) return;
  GhostRun run = recorder_.run();
  // Only a strictly shorter time replaces the ghost: a tie keeps the old one, and so does a time
  // that is not a number. With no stored ghost, the first finished run is kept.
  if (stored_ && !(run.raceTime < stored_->raceTime)) return;
  // A race that ended before its recording began (never in play) still names its course.
  run.course = course_;
  if (const GameManager* gm = GameManager::instance; gm && run.poses.empty()) {
    run.vehicle = gm->currentVehicle;
    run.character = gm->currentCharacter;
  }
  const std::string path = GhostFile::PathFor(course_.set, course_.level);
  ghostSaved = GhostFile::Save(path, run);
  if (ghostSaved)
    engine::LogInfo("Ghost: this run (" + TimeText(run.raceTime) + ") is the new ghost of " +
                    course_.set + " level " + std::to_string(course_.level) + ": " + path);
}

void GhostKeeper::ShowGapPlate(bool on) {
  if (gapText) gapText->gameObject()->SetActive(on);
  if (gapPlate) gapPlate->SetActive(on);
}

void GhostKeeper::ShowGap(float gap) {
  if (!gapText) return;
  gapText->text = GapText(gap);
  // Rounded as in GapText so the colour fits the digits: -0.006 shows "-0.01" as ahead, 0.004
  // shows "0.00" in the neutral colour. Negative means less time than the ghost.
  const long long hundredths = std::llround(static_cast<double>(gap) * 100.0);
  gapText->color = hundredths < 0 ? kAhead : (hundredths > 0 ? kBehind : kLevel);
  ShowGapPlate(true);
  // Starts the countdown in Update afresh, so a new gap gets its full time even if the last one
  // was still showing.
  gapLeft_ = gapSeconds;
}

}  // namespace game
