#include "app/Main.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/Options.h"
#include "app/RaceChoice.h"
#include "app/Tools.h"
#include "content/EconomyData.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Heap.h"
#include "engine/platform/Paths.h"
#include "game/Game.h"
#include "game/menus/DesktopSettings.h"

namespace app {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 120.0f;
constexpr const char* kWindowedBuild = "flume-window";
// What a race scene and its run keep on the heap (career 30: 7.7 MB), and the menu's (2.5 MB),
// of which the small blocks (engine/platform/SmallBlocks.h) take 4.3 MB and 1.5 MB.
constexpr std::size_t kRaceHeapBytes = 8u * 1024 * 1024;
constexpr std::size_t kMenuHeapBytes = 3u * 1024 * 1024;
constexpr std::size_t kRaceBlockBytes = 4608u * 1024;
constexpr std::size_t kMenuBlockBytes = 1536u * 1024;

int RunHeadless(const Options& options, int scene) {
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
  if (!TakeUserFolder(nullptr)) return 1;
  if (std::string error; !content::LoadEconomyAsset(error)) {
    std::cerr << "flume: " << error << '\n';
    return 1;
  }
  return RunTool(argc - 2, argv + 2);
}

// The light executable runs a windowed run as the windowed build, with the same
// arguments; nothing of this run has happened yet.
int HandOver(char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string windowed = (self.parent_path() / kWindowedBuild).string();
  ::execv(windowed.c_str(), argv);
  std::cerr << "flume: the windowed game cannot start: " << windowed << ": " << std::strerror(errno)
            << '\n';
  return 1;
}

// What runs the options ask for once the game is set up.
int Dispatch(const Options& options, const DeviceRuns* devices) {
  if (options.autoplay) return RunAutoplay(options, devices ? devices->autoplay : nullptr);
  if (options.replay) return devices->replay(options);
  const int scene = ApplyRaceChoice(options);
  ApplyQuality(options);
  if (!engine::Engine::Get().HasScene(scene)) {
    std::cerr << "flume: there is no scene with build index " << scene
              << " in this build (see --help)\n";
    return 2;
  }
  if (options.headless || options.frames) return RunHeadless(options, scene);
  return devices->windowed(options, scene);
}

}  // namespace

bool WantsDevices(const Options& options) {
  if (options.autoplay) return !options.headless && HaveDisplay();
  if (options.replay) return true;
  return !options.headless && !options.frames;
}

int Main(int argc, char** argv, const DeviceRuns* devices) {
  if (argc > 1 && std::string(argv[1]) == "tool") return RunToolMode(argc, argv);
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::cerr << "flume: " << error << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << HelpText();
    return 0;
  }
  if (options.version) {
    std::cout << game::GameTitle() << " " << game::GameVersion() << '\n';
    return 0;
  }
  if (!devices && WantsDevices(options)) return HandOver(argv);
  // A scene is built in the run's first milliseconds: its heap pages are made on another
  // core meanwhile (engine/platform/Heap.h; only where main prepared the heap).
  const bool race = options.autoplay || options.scene || options.level;
  engine::PrefaultHeap(race ? kRaceHeapBytes : kMenuHeapBytes,
                       race ? kRaceBlockBytes : kMenuBlockBytes);
  // Whether this run opens a window (an autopilot's race does only with a display).
  const bool window = !options.headless && !options.frames;
  const ErrorBox box = window && devices ? devices->errorBox : nullptr;
  if (!TakeUserFolder(box)) return 1;
  if (options.verbose) engine::SetConsoleLevel(engine::LogLevel::Debug);
  engine::SetLogFile((std::filesystem::path(engine::Paths::UserFolder()) / "flume.log").string());
  engine::LogInfo(game::GameTitle() + " " + game::GameVersion() + " starting");
  // Backup copies of the save and the store are refreshed without holding up the start.
  engine::SetBackgroundWrites(true);
  // The game does not start on half-read designer data.
  if (std::string contentError; !content::LoadEconomyAsset(contentError)) {
    engine::LogError(contentError);  // on stderr too
    if (box)
      box(game::GameTitle(), "The game's data is faulty; it cannot start.\n\n" + contentError);
    return 1;
  }
  if (!CheckLevel(options, error)) {
    std::cerr << "flume: " << error << '\n';
    return 2;
  }
  content::RegisterScenes(engine::Engine::Get());
  // The player's volumes and keys hold in every scene, also one opened directly.
  game::DesktopSettings::ApplyStored();
  const int code = Dispatch(options, devices);
  // What this light build runs shows nothing and has written what it keeps by now: its
  // scene (a whole race course) goes with the process instead of object by object.
  if (!devices) engine::Engine::LeaveForExit();
  return code;
}

}  // namespace app
