// The autopilot's landing forecast over a course of 1,200 static boxes (a winding track
// of tiles with walls, props and coin triggers beside it): jumps from 40 places along
// it, each forecast following the arc down to where it lands. Done as the autopilot does
// it (stretches of eight rays looked up three at a time, FocusRays and NarrowFocus) and
// with the same stretches and rays cast one by one (AnyColliderNear, then each ray
// through the whole tree).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/autopilot/LandingForecast.h"

namespace {

using engine::Vec3;

struct Jump {
  Vec3 position, velocity;
};

Vec3 TrackPoint(int i) {
  const float s = float(i) * 2.0f;
  return {12.0f * std::sin(s * 0.02f), 0.03f * s, s};
}

void AddBox(const Vec3& at, const Vec3& size, bool trigger) {
  engine::GameObject* g = engine::GameObject::Create("part");
  g->transform()->SetPosition(at);
  auto* box = g->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
}

std::vector<Jump> BuildCourse() {
  engine::SetLogToStderr(false);
  engine::Engine::Reset();
  for (int i = 0; i < 300; ++i) {
    const Vec3 p = TrackPoint(i);
    AddBox(p, {6.0f, 0.5f, 2.0f}, false);
    AddBox(p + Vec3(3.2f, 0.8f, 0.0f), {0.4f, 1.5f, 2.0f}, false);
    AddBox(p + Vec3(-3.2f, 0.8f, 0.0f), {0.4f, 1.5f, 2.0f}, false);
    AddBox(p + Vec3(float(i % 5) - 2.0f, 1.2f, 0.0f), {0.6f, 0.6f, 0.6f}, true);
  }
  engine::Engine::Get().GetSystem<engine::PhysicsWorld>().OnFixedStep(0.02f);
  std::vector<Jump> jumps;
  for (int j = 0; j < 40; ++j) {
    const Vec3 p = TrackPoint(j * 7);
    jumps.push_back({p + Vec3(0.0f, 1.5f, 0.0f), {0.0f, 6.0f + float(j % 4), 12.0f}});
  }
  return jumps;
}

constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kClearance = 0.35f;

// The forecast's stretches and rays, each ray cast on its own.
bool OneByOne(const Jump& jump, int mask) {
  constexpr float dt = 0.02f, horizon = 4.0f, lookFrom = 1.0f;
  float t = dt;
  while (t <= horizon) {
    std::array<std::pair<Vec3, float>, 8> rays;
    int n = 0;
    Vec3 lo(0.0f), hi(0.0f);
    for (; n < 8 && t <= horizon; ++n, t += dt) {
      const Vec3 q = jump.position + jump.velocity * t + kGravity * (0.5f * t * t);
      const float drop = std::max(0.0f, -(jump.velocity.y + kGravity.y * t) * dt);
      const Vec3 from = q + Vec3(0.0f, lookFrom, 0.0f);
      const float length = lookFrom + kClearance + drop;
      const Vec3 end = from + Vec3(0.0f, -length, 0.0f);
      lo = n ? glm::min(lo, glm::min(from, end)) : glm::min(from, end);
      hi = n ? glm::max(hi, glm::max(from, end)) : glm::max(from, end);
      rays[static_cast<std::size_t>(n)] = {from, length};
    }
    const engine::Bounds around{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    if (!engine::Physics::AnyColliderNear(around, mask, engine::QueryTriggerInteraction::Ignore))
      continue;
    for (int i = 0; i < n; ++i) {
      engine::RaycastHit hit;
      const auto& [from, length] = rays[static_cast<std::size_t>(i)];
      if (engine::Physics::Raycast(from, Vec3(0.0f, -1.0f, 0.0f), hit, length, mask,
                                   engine::QueryTriggerInteraction::Ignore))
        return true;
    }
  }
  return false;
}

void BM_LandingForecast(benchmark::State& state) {
  const bool focused = state.range(0) != 0;
  const std::vector<Jump> jumps = BuildCourse();
  const int mask = game::AutopilotCourseMask();
  int landed = 0;
  for (auto _ : state) {
    for (const Jump& j : jumps) {
      const bool found =
          focused ? game::ForecastLanding(j.position, j.velocity, kGravity, kClearance, mask).found
                  : OneByOne(j, mask);
      landed += found;
    }
  }
  benchmark::DoNotOptimize(landed);
  state.counters["us_per_forecast"] =
      benchmark::Counter(double(state.iterations()) * double(jumps.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_LandingForecast)->ArgName("focused")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
