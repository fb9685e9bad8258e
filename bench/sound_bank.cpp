// What the game's synthesised sounds cost to make: each clip on its own (the race's
// crowd cheer and the riders' voices are the dear ones) and the whole bank.
#include <benchmark/benchmark.h>

#include "content/audio/SoundBank.h"
#include "engine/audio/AudioClip.h"

namespace {

void BM_Clip(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    auto clip = content::SoundBank::Synthesise(name);
    benchmark::DoNotOptimize(clip->samples().data());
  }
}

void BM_WholeBank(benchmark::State& state) {
  for (auto _ : state)
    for (const content::SoundBank::Entry& e : content::SoundBank::Catalogue()) {
      auto clip = content::SoundBank::Synthesise(e.name);
      benchmark::DoNotOptimize(clip->samples().data());
    }
}

const bool registered = [] {
  for (const content::SoundBank::Entry& e : content::SoundBank::Catalogue())
    benchmark::RegisterBenchmark(("BM_Clip/" + e.name).c_str(), BM_Clip, e.name)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK(BM_WholeBank)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
