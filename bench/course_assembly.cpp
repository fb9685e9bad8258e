// Assembling a 40-segment course from the race scene's segment templates.
#include <benchmark/benchmark.h>

#include <string>

#include "content/track/Segments.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/track/TrackGenerator.h"

namespace {

// Builds a comma-separated list of 40 entries: a leading 1, 38 middles and a closing 1. As 38 = 4
// * 9 + 2, the nine kinds run through four times, then 1 and 5 follow before the end.
std::string FortySegmentOrder() {
  // Start, 38 middles cycling through the flat-landing-safe kinds, finish.
  const int kinds[] = {1, 5, 4, 6, 7, 3, 1, 8, 5};
  std::string order = "1";
  for (int i = 0; i < 38; ++i) order += "," + std::to_string(kinds[i % 9]);
  return order + ",1";
}

void BM_AssembleFortySegmentCourse(benchmark::State& state) {
  engine::SetLogToStderr(false);
  engine::Engine& e = engine::Engine::Reset();
  // A fixed seed, set before the templates are built, so random draws start from the same state on
  // every run.
  engine::Random::InitState(7);
  const content::SegmentTemplates t = content::BuildSegmentTemplates(nullptr);
  auto* gen = e.CreateObject("TrackGenerator")->AddComponent<game::TrackGenerator>();
  gen->trackContainers = {e.CreateObject("TrackContainer")};
  gen->startSegments = t.start;
  gen->trackSegments = t.middle;
  gen->endSegments = t.end;
  gen->backgroundSegments = t.background;
  gen->predefinedTrackOrders = {FortySegmentOrder()};
  for (auto _ : state) {
    gen->GenerateTrackPredefinedAtRuntime(1);
    // Clearing the course is kept off the clock, and stops one iteration's pieces from piling up
    // under the generator for the next.
    state.PauseTiming();
    for (engine::Transform* child : gen->transform()->children())
      engine::Destroy(child->gameObject());
    e.RunFrame(0.0f);
    state.ResumeTiming();
  }
  // Read before the reset below, since the generator belongs to the engine being reset.
  state.counters["segments"] = static_cast<double>(gen->generatedTrackObjects.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_AssembleFortySegmentCourse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
