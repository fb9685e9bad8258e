// What the ghost costs a race frame: career level 30 raced by the autopilot against its
// own ghost (a first race records it), the ghost keeper's work per frame (recording 30
// samples a second, riding the see-through copy) timed on its own against the whole frame.
//   bench_ghost [--frames N] [--level L]
// Uses a fresh temporary user folder unless FLUME_DATA_DIR is set.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/RaceBench.h"
#include "content/EconomyData.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/LevelSets.h"
#include "game/autopilot/Autopilot.h"
#include "game/ghost/GhostKeeper.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race/RaceWatch.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 120.0f;
constexpr int kWarmUpFrames = 360;

void StartRace(engine::Engine& e, int level) {
  engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
  game::MainMenuController::modeType = 0;
  game::GameManager::levelsPlayed = 0;
  e.LoadScene(game::kCareerRaceScene);
}

// One race to its end, so the level has a ghost to race.
void RecordAGhost(engine::Engine& e, int level) {
  StartRace(e, level);
  game::Autopilot pilot;
  game::RaceWatch watch;
  for (int i = 0; i < 120 * 300 && watch.Observe() == game::RaceEnd::Running; ++i) {
    pilot.Drive();
    e.RunFrame(kFrameTime);
  }
  game::Autopilot::Release();
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::RaceBenchOptions options;
  if (!benchsupport::ReadRaceBenchOptions(argc, argv, options)) return 2;
  const int frames = options.frames, level = options.level;
  benchsupport::ScratchUserFolder scratch;
  engine::Engine* game = benchsupport::PrepareForRaces();
  if (!game) return 1;
  engine::Engine& e = *game;
  RecordAGhost(e, level);

  int measured = 0, races = 0, sinceStart = 0;
  double total = 0.0, ghost = 0.0;
  bool raced = false;
  game::Autopilot pilot;
  game::RaceWatch watch;
  StartRace(e, level);
  while (measured < frames) {
    game::GhostKeeper* keeper = game::GhostKeeper::instance;
    // The keeper's turn is taken out of the frame and timed on its own, in the same frame.
    if (keeper) keeper->SetEnabled(false);
    pilot.Drive();
    const Clock::time_point t0 = Clock::now();
    e.RunFrame(kFrameTime);
    const Clock::time_point t1 = Clock::now();
    if (keeper && keeper == game::GhostKeeper::instance) {
      keeper->Update();
      keeper->LateUpdate();
      raced = raced || keeper->racingGhost();
    }
    const Clock::time_point t2 = Clock::now();
    if (++sinceStart > kWarmUpFrames) {
      total += std::chrono::duration<double>(t2 - t0).count();
      ghost += std::chrono::duration<double>(t2 - t1).count();
      ++measured;
    }
    if (watch.Observe() != game::RaceEnd::Running) {
      watch = game::RaceWatch();
      StartRace(e, level);
      sinceStart = 0;
      ++races;
    }
  }
  const double perFrame = total / measured * 1e6;
  const double ghostPerFrame = ghost / measured * 1e6;
  std::printf(
      "ghost, career level %d: %d frames (%d restarts), %s\n"
      "  frame %.1f us, ghost recording and playback %.2f us: %.2f %% of the frame\n",
      level, measured, races, raced ? "racing the recorded ghost" : "NO GHOST RACED", perFrame,
      ghostPerFrame, perFrame > 0.0 ? 100.0 * ghostPerFrame / perFrame : 0.0);
  engine::Engine::Reset();
  return raced ? 0 : 1;
}
