// One frame of the loop with 1,000 behaviours doing an empty update.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

class Empty : public engine::Behaviour {
  FLUME_COMPONENT(Empty)
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameWith1000EmptyUpdates(benchmark::State& state) {
  engine::SetLogToStderr(false);
  engine::Engine& e = engine::Engine::Reset();
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("b")->AddComponent<Empty>();
  e.RunFrame(1.0f / 120.0f);  // the first frame runs every Start
  for (auto _ : state) e.RunFrame(1.0f / 120.0f);
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameWith1000EmptyUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
