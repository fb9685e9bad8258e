#include <filesystem>
#include <iostream>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/RaceChoice.h"
#include "app/Replay.h"
#include "app/Tools.h"
#include "app/WindowedGame.h"
#include "content/EconomyData.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "game/Game.h"
#include "game/menus/DesktopSettings.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 120.0f;

int RunHeadless(const app::Options& options, int scene) {
  engine::Engine& e = engine::Engine::Get();
  e.SetWatched(false);
  engine::Time::SetTargetFrameRate(120);
  e.LoadScene(scene);
  const int frames = options.frames.value_or(10);
  for (int i = 0; i < frames; ++i) e.RunFrame(kHeadlessFrameTime);
  engine::Log("Headless run finished after " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "tool") {
    engine::SetLogToStderr(false);
    if (std::string error; !content::LoadEconomyAsset(error)) {
      std::cerr << "flume: " << error << '\n';
      return 1;
    }
    return app::RunTool(argc - 2, argv + 2);
  }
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
  if (options.verbose) engine::SetConsoleLevel(engine::LogLevel::Debug);
  engine::SetLogFile((std::filesystem::path(engine::Paths::UserFolder()) / "flume.log").string());
  engine::LogInfo(game::GameTitle() + " " + game::GameVersion() + " starting");
  // The game does not start on half-read designer data.
  if (std::string contentError; !content::LoadEconomyAsset(contentError)) {
    engine::LogError(contentError);
    return 1;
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
