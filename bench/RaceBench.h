#pragma once

// What the race benchmarks share: their two options, a user folder of their own, and the
// game's data and scenes made ready for a race.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/EconomyData.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace benchsupport {

struct RaceBenchOptions {
  int frames = 3000;
  int level = 30;
  // 0: nobody watches, as in a headless race (what only makes the picture is skipped).
  bool watched = true;
};

// Reads --frames N, --level L and --watched 0|1; false, with the usage printed, when the
// frames or the level are not positive.
inline bool ReadRaceBenchOptions(int argc, char** argv, RaceBenchOptions& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--frames") options.frames = std::atoi(argv[i + 1]);
    if (key == "--level") options.level = std::atoi(argv[i + 1]);
    if (key == "--watched") options.watched = std::atoi(argv[i + 1]) != 0;
  }
  if (options.frames > 0 && options.level > 0) return true;
  std::fprintf(stderr, "usage: %s [--frames N] [--level L] [--watched 0|1]\n", argv[0]);
  return false;
}

// A scratch user folder for the run, gone at its end, so a benchmark never touches the
// player's saves; none when FLUME_DATA_DIR already names one.
class ScratchUserFolder {
 public:
  ScratchUserFolder() {
    if (std::getenv("FLUME_DATA_DIR")) return;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() / ("flume-bench-" + std::to_string(stamp));
    std::filesystem::create_directories(path_);
    setenv("FLUME_DATA_DIR", path_.c_str(), 1);
  }
  ~ScratchUserFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  ScratchUserFolder(const ScratchUserFolder&) = delete;
  ScratchUserFolder& operator=(const ScratchUserFolder&) = delete;

 private:
  std::filesystem::path path_;
};

// A quiet log, the economy data loaded, the scenes registered and the game's frame rate set:
// the engine, or null (with the reason printed) when the data does not load.
inline engine::Engine* PrepareForRaces() {
  engine::SetLogToStderr(false);
  if (std::string error; !content::LoadEconomyAsset(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  engine::Engine& e = engine::Engine::Get();
  content::RegisterScenes(e);
  engine::Time::SetTargetFrameRate(120);
  return &e;
}

}  // namespace benchsupport
