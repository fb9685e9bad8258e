#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/RaceChoice.h"
#include "app/Replay.h"
#include "app/StartChecks.h"
#include "app/Tools.h"
#include "app/WindowedGame.h"
#include "content/EconomyData.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/window/MessageBox.h"
#include "game/Game.h"
#include "game/menus/DesktopSettings.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 120.0f;

int RunHeadless(const app::Options& options, int scene) {
  engine::Engine& e = engine::Engine::Get();
  e.SetWatched(false);
  engine::Time::SetTargetFrameRate(120);
  e.LoadScene(scene);
  // --exit-after counts game time in the headless run's 1/120 s frames.
  const int frames = options.exitAfter
                         ? static_cast<int>(std::min<double>(
                               std::ceil(*options.exitAfter / kHeadlessFrameTime - 1e-6), INT_MAX))
                         : options.frames.value_or(10);
  for (int i = 0; i < frames; ++i) e.RunFrame(kHeadlessFrameTime);
  engine::Log("Headless run finished after " + std::to_string(frames) + " frames");
  return 0;
}

// `flume tool ...`: the level-building commands. Its log stays off the terminal,
// but what went wrong does not.
int RunToolMode(int argc, char** argv) {
  engine::SetLogToStderr(false);
  engine::SetLogListener([](engine::LogLevel level, const std::string& line) {
    if (level >= engine::LogLevel::Warning) std::cerr << "flume tool: " << line << '\n';
  });
  if (!app::TakeUserFolder(false)) return 1;
  if (std::string error; !content::LoadEconomyAsset(error)) {
    std::cerr << "flume: " << error << '\n';
    return 1;
  }
  return app::RunTool(argc - 2, argv + 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "tool") return RunToolMode(argc, argv);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::cerr << "flume: " << error << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << app::HelpText();
    return 0;
  }
  if (options.version) {
    std::cout << game::GameTitle() << " " << game::GameVersion() << '\n';
    return 0;
  }
  // Whether this run opens a window (an autopilot's race does only with a display).
  const bool window = !options.headless && !options.frames;
  if (!app::TakeUserFolder(window)) return 1;
  if (options.verbose) engine::SetConsoleLevel(engine::LogLevel::Debug);
  engine::SetLogFile((std::filesystem::path(engine::Paths::UserFolder()) / "flume.log").string());
  engine::LogInfo(game::GameTitle() + " " + game::GameVersion() + " starting");
  // The game does not start on half-read designer data.
  if (std::string contentError; !content::LoadEconomyAsset(contentError)) {
    engine::LogError(contentError);  // on stderr too
    if (window)
      engine::ShowErrorMessageBox(game::GameTitle(),
                                  "The game's data is faulty; it cannot start.\n\n" + contentError);
    return 1;
  }
  if (!app::CheckLevel(options, error)) {
    std::cerr << "flume: " << error << '\n';
    return 2;
  }
  engine::Engine& e = engine::Engine::Get();
  content::RegisterScenes(e);
  // The player's volumes and keys hold in every scene, also one opened directly.
  game::DesktopSettings::ApplyStored();
  if (options.autoplay) return app::RunAutoplay(options);
  if (options.replay) return app::RunReplay(options);
  const int scene = app::ApplyRaceChoice(options);
  app::ApplyQuality(options);
  if (!e.HasScene(scene)) {
    std::cerr << "flume: there is no scene with build index " << scene
              << " in this build (see --help)\n";
    return 2;
  }
  if (options.headless || options.frames) return RunHeadless(options, scene);
  return app::RunWindowed(options, scene);
}
