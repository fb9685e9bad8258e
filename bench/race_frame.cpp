// One frame of career level 30's race scene (course, vehicle, rider, HUD), headless, with
// the autopilot driving: the engine's own share of the frame against Bullet's step. And
// a frame of the result screen that follows each race (its panels and their buttons up,
// the keyboard focus looking for what shows), as the headless autopilot waits on it.
//   bench_race_frame [--frames N] [--level L] [--watched 0|1]
// Prints the mean frame time, Bullet's share of it (time inside its step) and the rest,
// then the mean result-screen frame. With --watched 0 nobody watches, as in the headless
// autoplay race: particles, the IK pass and the camera's shots skip what only the picture shows.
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
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "game/LevelSets.h"
#include "game/autopilot/Autopilot.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race/RaceWatch.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 120.0f;
// The countdown and the first push are not what a race frame costs.
constexpr int kWarmUpFrames = 360;
// Four seconds of the result screen after each race.
constexpr int kResultFrames = 480;

void StartRace(engine::Engine& e, int level) {
  engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
  game::MainMenuController::modeType = 0;
  game::GameManager::levelsPlayed = 0;
  e.LoadScene(game::kCareerRaceScene);
}

// Seconds the result screen's frames took, the controls let go.
double TimeResultScreen(engine::Engine& e) {
  game::Autopilot::Release();
  double total = 0.0;
  for (int i = 0; i < kResultFrames; ++i) {
    const Clock::time_point t0 = Clock::now();
    e.RunFrame(kFrameTime);
    total += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  return total;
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
  e.SetWatched(options.watched);
  StartRace(e, level);
  engine::PhysicsWorld& physics = e.GetSystem<engine::PhysicsWorld>();

  game::Autopilot pilot;
  game::RaceWatch watch;
  int sinceStart = 0;
  int measured = 0, restarts = 0, resultFrames = 0;
  double total = 0.0, bullet = 0.0, resultTotal = 0.0;
  while (measured < frames) {
    pilot.Drive();
    const double bulletBefore = physics.SolverSeconds();
    const Clock::time_point t0 = Clock::now();
    e.RunFrame(kFrameTime);
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    if (++sinceStart > kWarmUpFrames) {
      total += dt;
      bullet += physics.SolverSeconds() - bulletBefore;
      ++measured;
    }
    if (watch.Observe() != game::RaceEnd::Running) {
      resultTotal += TimeResultScreen(e);
      resultFrames += kResultFrames;
      watch = game::RaceWatch();
      StartRace(e, level);
      sinceStart = 0;
      ++restarts;
    }
  }
  // The race measured ended before its finish: drive on to the result screen.
  while (resultFrames == 0) {
    pilot.Drive();
    e.RunFrame(kFrameTime);
    if (watch.Observe() == game::RaceEnd::Running) continue;
    resultTotal += TimeResultScreen(e);
    resultFrames += kResultFrames;
  }
  const std::size_t objects = e.ObjectCount();
  const double perFrame = total / measured * 1e6;
  const double bulletPerFrame = bullet / measured * 1e6;
  std::printf(
      "race frame, career level %d%s: %d frames (%d restarts), %zu objects\n"
      "  frame %.1f us, Bullet's step %.1f us, engine and game %.1f us (%.2f x Bullet)\n",
      level, options.watched ? "" : " (unwatched)", measured, restarts, objects, perFrame,
      bulletPerFrame, perFrame - bulletPerFrame,
      bulletPerFrame > 0.0 ? (perFrame - bulletPerFrame) / bulletPerFrame : 0.0);
  if (resultFrames > 0)
    std::printf("  result screen frame %.1f us (%d frames)\n", resultTotal / resultFrames * 1e6,
                resultFrames);
  engine::Engine::Reset();
  return 0;
}
