// The save file's cost: one saving property (read and check the whole file, write
// it again from the economy data, atomically) beside a bare atomic write of the same
// bytes, and the whole first-start reset. Both writes fsync, so on a real disk
// the flush dominates; the CPU part alone is measured as well.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/SaveFileDocument.h"
#include "game/progress/SaveFileNames.h"

namespace {

namespace fs = std::filesystem;

// A catalogue of the game's size: 8 vehicles, 10 characters, 30 levels a set.
std::shared_ptr<game::GameEconomy> Catalogue() {
  auto eco = std::make_shared<game::GameEconomy>();
  eco->vehicles.resize(8);
  eco->characters.resize(10);
  eco->level_details.resize(30);
  eco->level_detailsChallange.resize(30);
  eco->level_detailsMultiplayer.resize(30);
  for (std::size_t i = 0; i < eco->vehicles.size(); ++i) eco->vehicles[i].id = int(i) + 1;
  for (std::size_t i = 0; i < eco->characters.size(); ++i) eco->characters[i].id = int(i) + 1;
  for (std::size_t i = 0; i < 30; ++i) {
    eco->level_details[i].id = int(i) + 1;
    eco->level_detailsChallange[i].id = int(i) + 1;
    eco->level_detailsMultiplayer[i].id = int(i) + 1;
  }
  return eco;
}

// A private user folder and an engine holding one save-file manager.
class SaveFileWorld {
 public:
  SaveFileWorld() {
    folder_ = fs::temp_directory_path() / ("flume-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    engine::Paths::SetUserFolderOverride(folder_.string());
    engine::Prefs::Reload();
    engine::SetLogToStderr(false);
    engine::Engine& e = engine::Engine::Reset();
    e.RegisterScene(0, "Bench", [this] {
      auto* holder = engine::Engine::Get().CreateObject("EconomyManager");
      holder->AddComponent<game::EconomyManager>()->Game_Eco = eco_;
    });
    e.LoadScene(0);
    manager_ = game::EconomyManager::instance;
  }
  ~SaveFileWorld() {
    engine::Engine::Reset();
    engine::Paths::SetUserFolderOverride("");
    engine::Prefs::Reload();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  game::EconomyManager& manager() { return *manager_; }
  game::GameEconomy& eco() { return *eco_; }
  std::string SavePath() const { return (folder_ / "GameSave01.dat").string(); }

 private:
  fs::path folder_;
  std::shared_ptr<game::GameEconomy> eco_ = Catalogue();
  game::EconomyManager* manager_ = nullptr;
};

void BM_PropertyWrite(benchmark::State& state) {
  SaveFileWorld world;
  auto& stats = world.eco().userstats;
  int coins = 0;
  for (auto _ : state) stats.User_Coins(++coins % 100000);
  state.counters["file_bytes"] = double(engine::ReadFile(world.SavePath())->size());
}
BENCHMARK(BM_PropertyWrite)->Unit(benchmark::kMicrosecond);

void BM_BareAtomicWrite(benchmark::State& state) {
  SaveFileWorld world;
  const std::string bytes = *engine::ReadFile(world.SavePath());
  for (auto _ : state) benchmark::DoNotOptimize(engine::WriteFileAtomic(world.SavePath(), bytes));
  state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_BareAtomicWrite)->Unit(benchmark::kMicrosecond);

// The CPU part of a property write: read and check, build again; no disk.
void BM_PropertyUpdateInMemory(benchmark::State& state) {
  SaveFileWorld world;
  const std::string original = *engine::ReadFile(world.SavePath());
  int i = 0;
  for (auto _ : state) {
    world.eco().level_detailsMultiplayer[16].best_time = float(++i);
    game::SaveFileContents shape;
    std::string why;
    if (!game::ReadSaveFileText(original, shape, why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(game::BuildSaveFileText(world.eco(), 1, shape));
  }
}
BENCHMARK(BM_PropertyUpdateInMemory)->Unit(benchmark::kMicrosecond);

// A first start: the reset in memory, one full write and the load.
void BM_FirstStartReset(benchmark::State& state) {
  SaveFileWorld world;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(world.SavePath());
    state.ResumeTiming();
    world.manager().Load();
  }
}
BENCHMARK(BM_FirstStartReset)->Unit(benchmark::kMillisecond);

// A start whose save changed since the last: the load refreshes the backup copy. What the
// start waits for, with the copy written on the main thread (0) and handed to the writer
// thread (1); the copies handed over are finished outside the timing.
void BM_LoadWithBackupRefresh(benchmark::State& state) {
  SaveFileWorld world;
  engine::SetBackgroundWrites(state.range(0) != 0);
  int coins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::FinishBackgroundWrites();
    world.eco().userstats.User_Coins(++coins % 100000);  // the save differs from its copy
    state.ResumeTiming();
    world.manager().Load();
  }
  engine::FinishBackgroundWrites();
  engine::SetBackgroundWrites(false);
}
BENCHMARK(BM_LoadWithBackupRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
