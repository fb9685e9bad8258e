/*
 * Plays a recorded run back in the game window. The ghost file is loaded and checked against the
 * current track orders before any window opens, so a file that is refused never shows one. The
 * run's level, mode and seed are then set, the race scene is loaded and given a few frames, and
 * the replay is stepped until it or the window closes. A refused file returns 2, a window or scene
 * that fails returns 1.
 */
#include "app/Replay.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/WindowedGame.h"
#include "content/Scenes.h"
#include "content/TrackOrders.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Picture.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"
#include "game/LevelSets.h"
#include "game/ghost/GhostFile.h"
#include "game/ghost/GhostKeeper.h"
#include "game/ghost/RaceReplay.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"

namespace app {

namespace {

// Frames the race scene runs before the replay starts: its course and vehicle are built.
constexpr int kSettleFrames = 3;

// What a set name resolves to. The orders pointer is borrowed from content::GameTrackOrders() and
// stays null until FindSet succeeds.
struct SetOf {
  int modeType = 0;
  int scene = game::kCareerRaceScene;
  const std::vector<std::string>* orders = nullptr;
};

// Challenge and third share a race scene and differ only in mode type and orders. Any other name,
// bonus included, returns false and leaves `out` as it was.
bool FindSet(const std::string& set, SetOf& out) {
  const content::TrackOrders& orders = content::GameTrackOrders();
  if (set == "career")
    out = {0, game::kCareerRaceScene, &orders.career};
  else if (set == "challenge")
    out = {1, game::kChallengeRaceScene, &orders.challenge};
  else if (set == "third")
    out = {2, game::kChallengeRaceScene, &orders.third};
  else
    return false;
  return true;
}

// Why this run cannot be played on today's courses; empty when it can.
std::string CourseProblem(const game::GhostRun& run, SetOf& set) {
  // This check has to come first: it fills set.orders, which the checks below dereference.
  if (!FindSet(run.course.set, set))
    return "it holds no level of the career, challenge or third set";
  const int levels = static_cast<int>(set.orders->size());
  if (run.course.level < 1 || run.course.level > levels)
    return "the " + run.course.set + " set has no level " + std::to_string(run.course.level);
  // Levels count from 1, so level 3 is compared with orders[2]; the range check above keeps the
  // index valid.
  if ((*set.orders)[static_cast<std::size_t>(run.course.level - 1)] != run.course.order)
    return "its course no longer matches the level's track order";
  if (run.poses.empty()) return "it holds no samples";
  return "";
}

// Steps frames until the replay closes or the window does; with --screenshot, in fixed
// steps, saving the frame --exit-after seconds in.
int Play(const Options& options, WindowedGame& g, game::RaceReplay& replay) {
  engine::PlatformLoop& loop = g.loop();
  if (!options.screenshot) {
    // isOpen() is tested before Step(), so no further frame is drawn once the replay has closed.
    while (replay.isOpen() && loop.Step()) {
    }
    return 0;
  }
  loop.SetFixedFrameTime(1.0f / 60.0f);
  loop.SetPacing(false);
  // At a fixed 60 steps a second, 2.5 seconds become 150 frames and no --exit-after gives 60. A
  // value that truncates to zero still runs one frame.
  const int frames = std::max(1, static_cast<int>(options.exitAfter.value_or(1.0) * 60.0));
  return StepAndSaveFrame(loop, g.window(), frames, *options.screenshot);
}

}  // namespace

int RunReplay(const Options& options) {
  // The caller must have made sure that --replay was given.
  const std::string& path = *options.replay;
  game::GhostRun run;
  std::string why;
  if (!game::GhostFile::Load(path, run, why)) {
    std::cerr << "flume: cannot replay " << path << ": " << (why.empty() ? "no such file" : why)
              << '\n';
    return 2;
  }
  SetOf set;
  // Besides judging the run, this fills `set`, whose mode type and scene are used below.
  if (const std::string problem = CourseProblem(run, set); !problem.empty()) {
    std::cerr << "flume: cannot replay " << path << ": " << problem << '\n';
    return 2;
  }
  std::string error;
  std::unique_ptr<WindowedGame> g = WindowedGame::Open(options, error);
  if (!g) {
    std::cerr << "flume: " << error << '\n';
    return 1;
  }
  engine::DeviceAudioBackend::Install();
  // The race scene of the run's level, built from the run's seed.
  engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, run.course.level);
  // These static values are set before LoadScene so that they are in place while the scene is
  // built.
  game::MainMenuController::modeType = set.modeType;
  game::GameManager::levelsPlayed = 0;
  game::GhostKeeper::requestedSeed = run.course.seed;
  engine::Engine& e = engine::Engine::Get();
  e.LoadScene(set.scene);
  for (int i = 0; i < kSettleFrames; ++i) g->loop().Step();
  // The seed request is kept through the settle frames and then dropped, so it does not carry over
  // to a later race.
  game::GhostKeeper::requestedSeed.reset();
  game::RaceReplay* replay = game::RaceReplay::instance;
  // The race stands still behind the replay.
  engine::Time::SetTimeScale(0.0f);
  if (!replay || !replay->Open(run)) {
    std::cerr << "flume: cannot replay " << path << ": the race scene has nothing to play it on\n";
    return 1;
  }
  const int code = Play(options, *g, *replay);
  // Sent while `g` still owns the window, which is released only on return.
  e.SendApplicationQuit();
  return code;
}

}  // namespace app
