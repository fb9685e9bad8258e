// 200 boxes on a static floor for 10,000 fixed steps: through our physics world
// (stepped directly, and through the engine's frame loop) and through raw Bullet on
// the same scene. Each is run with sleeping allowed (Bullet's default, what settled
// props do) and with every box kept awake (the load of bodies in motion). Then a
// course with a vehicle, and trigger zones with props resting in them.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int kBodies = 200;
constexpr int kSteps = 10000;
constexpr float kStep = 0.02f;

// Two layers of 10 x 10 boxes, a little apart and a little above where they rest.
engine::Vec3 BoxPosition(int i) {
  const int layer = i / 100, row = (i % 100) / 10, col = i % 10;
  return {float(col) * 1.5f - 7.0f, 0.55f + float(layer) * 1.05f, float(row) * 1.5f - 7.0f};
}

// The damping our world gives Bullet for the default angular drag (0.05 per second).
float AngularDamping() { return 1.0f - std::pow(1.0f - 0.05f * kStep, 1.0f / kStep); }

void BuildOurScene(bool allowSleep) {
  engine::SetLogToStderr(false);
  engine::Engine::Reset();
  engine::GameObject* floor = engine::GameObject::Create("floor");
  floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<engine::BoxCollider>()->size = {100.0f, 1.0f, 100.0f};
  for (int i = 0; i < kBodies; ++i) {
    engine::GameObject* box = engine::GameObject::Create("box");
    box->transform()->SetPosition(BoxPosition(i));
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<engine::Rigidbody>()->allowSleep = allowSleep;
  }
}

void BM_OurWorld(benchmark::State& state) {
  const bool allowSleep = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    BuildOurScene(allowSleep);
    auto& world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) world.OnFixedStep(kStep);
    state.PauseTiming();
    benchmark::DoNotOptimize(world.BodyCount());
    engine::Engine::Reset();
    state.ResumeTiming();
  }
}

void BM_OurFrameLoop(benchmark::State& state) {
  const bool allowSleep = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    BuildOurScene(allowSleep);
    engine::Engine& e = engine::Engine::Get();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) e.RunFrame(kStep);  // one fixed step per frame
    state.PauseTiming();
    engine::Engine::Reset();
    state.ResumeTiming();
  }
}

// The vehicle's own parts: a frame child with a solid hull box and `count` sensor
// triggers under it, as the game's vehicles carry them.
void AddVehicleParts(engine::GameObject* vehicle, int count) {
  if (count == 0) return;
  engine::GameObject* frame = engine::Engine::Get().CreateObject("frame", vehicle->transform());
  frame->transform()->SetLocalPosition({0.0f, 0.3f, 0.2f});
  engine::GameObject* hull = engine::Engine::Get().CreateObject("hull", frame->transform());
  hull->AddComponent<engine::BoxCollider>()->size = {0.8f, 0.3f, 1.6f};
  for (int i = 0; i < count; ++i) {
    engine::GameObject* sensor = engine::Engine::Get().CreateObject("sensor", frame->transform());
    sensor->transform()->SetLocalPosition({0.0f, 0.5f, float(i) * 0.4f});
    auto* ball = sensor->AddComponent<engine::SphereCollider>();
    ball->radius = 0.3f;
    ball->isTrigger = true;
  }
}

// Drops the scene outside the timed part of a run.
void ResetUntimed(benchmark::State& state) {
  state.PauseTiming();
  engine::Engine::Reset();
  state.ResumeTiming();
}

// The runs' cost a fixed step, for runs of `steps` steps each.
void CountPerStep(benchmark::State& state, int steps) {
  state.counters["us_per_step"] =
      benchmark::Counter(double(state.iterations()) * steps,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A course: 30 segments, each with 10 solid parts and 10 coin triggers two levels
// below it (600 static colliders), and one vehicle driving along it, never asleep;
// `moved` of the solid parts are moved by code every step (props on a path); with
// `parts`, the vehicle also carries a hull and that many sensors on a child frame.
void BM_OurCourse(benchmark::State& state) {
  const int moved = static_cast<int>(state.range(0));
  const int parts = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::vector<engine::Transform*> movers;
    state.PauseTiming();
    engine::SetLogToStderr(false);
    engine::Engine::Reset();
    for (int seg = 0; seg < 30; ++seg) {
      engine::GameObject* segment = engine::GameObject::Create("segment");
      segment->transform()->SetPosition({0.0f, 0.0f, float(seg) * 20.0f});
      engine::GameObject* parts = engine::Engine::Get().CreateObject("parts", segment->transform());
      for (int i = 0; i < 20; ++i) {
        engine::GameObject* part = engine::Engine::Get().CreateObject("part", parts->transform());
        part->transform()->SetLocalPosition({float(i % 2) * 6.0f - 3.0f, 1.0f, float(i)});
        auto* box = part->AddComponent<engine::BoxCollider>();
        box->isTrigger = i >= 10;
        if (i < 10 && static_cast<int>(movers.size()) < moved) movers.push_back(part->transform());
      }
      engine::GameObject* floor = engine::Engine::Get().CreateObject("floor", segment->transform());
      floor->transform()->SetLocalPosition({0.0f, -0.5f, 10.0f});
      floor->AddComponent<engine::BoxCollider>()->size = {4.0f, 1.0f, 20.0f};
    }
    engine::GameObject* vehicle = engine::GameObject::Create("vehicle");
    vehicle->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    vehicle->AddComponent<engine::BoxCollider>();
    AddVehicleParts(vehicle, parts);
    auto* rb = vehicle->AddComponent<engine::Rigidbody>();
    rb->allowSleep = false;
    rb->constraints = 34;
    auto& world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>();
    state.ResumeTiming();
    for (int s = 0; s < 2000; ++s) {
      if (rb->speed() < 10.0f) rb->AddForce({0.0f, 0.0f, 0.5f}, engine::ForceMode::VelocityChange);
      const float sway = std::sin(float(s) * 0.05f);
      for (engine::Transform* m : movers)
        m->SetLocalRotation(engine::EulerDegrees(0.0f, sway * 20.0f, 0.0f));
      world.OnFixedStep(kStep);
    }
    ResetUntimed(state);
  }
  CountPerStep(state, 2000);
}

// Trigger zones as a course has them: 100 boxes, each with a prop resting inside it,
// awake (a ball or a box, in turn), and a vehicle with a sensor ball and a sensor box
// riding through a row of them. What counts is the narrow phase of trigger pairs: most
// stand still from step to step, most are well inside or well apart.
void BM_OurTriggerZones(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::SetLogToStderr(false);
    engine::Engine::Reset();
    for (int i = 0; i < 100; ++i) {
      const engine::Vec3 at{float(i % 10) * 6.0f, 1.0f, float(i / 10) * 6.0f};
      engine::GameObject* zone = engine::GameObject::Create("zone");
      zone->transform()->SetPosition(at);
      auto* box = zone->AddComponent<engine::BoxCollider>();
      box->size = {4.0f, 2.0f, 4.0f};
      box->isTrigger = true;
      engine::GameObject* prop = engine::GameObject::Create("prop");
      prop->transform()->SetPosition(at + engine::Vec3(0.5f, 0.0f, 0.0f));
      if (i % 2)
        prop->AddComponent<engine::SphereCollider>()->radius = 0.4f;
      else
        prop->AddComponent<engine::BoxCollider>()->size = engine::Vec3(0.8f);
      auto* rb = prop->AddComponent<engine::Rigidbody>();
      rb->useGravity = false;
      rb->allowSleep = false;
    }
    engine::GameObject* vehicle = engine::GameObject::Create("vehicle");
    vehicle->transform()->SetPosition({-6.0f, 1.0f, 0.0f});
    vehicle->AddComponent<engine::BoxCollider>();
    auto* rb = vehicle->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->allowSleep = false;
    for (const float size : {3.0f, 1.5f}) {
      engine::GameObject* sensor =
          engine::Engine::Get().CreateObject("sensor", vehicle->transform());
      if (size > 2.0f)
        sensor->AddComponent<engine::SphereCollider>()->radius = size;
      else
        sensor->AddComponent<engine::BoxCollider>()->size = engine::Vec3(size);
      sensor->GetComponent<engine::Collider>()->isTrigger = true;
    }
    auto& world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>();
    state.ResumeTiming();
    for (int s = 0; s < 2000; ++s) {
      rb->SetVelocity({3.0f, 0.0f, 0.0f});
      world.OnFixedStep(kStep);
    }
    ResetUntimed(state);
  }
  CountPerStep(state, 2000);
}

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit RawScene(bool allowSleep) {
    world.setGravity(btVector3(0, -9.81f, 0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
    Add(0.0f, btVector3(0, -0.5f, 0), allowSleep);
    for (int i = 0; i < kBodies; ++i) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      const engine::Vec3 p = BoxPosition(i);
      Add(1.0f, btVector3(p.x, p.y, p.z), allowSleep);
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Add(float mass, const btVector3& at, bool allowSleep) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    if (mass > 0) {
      body->setDamping(0.0f, AngularDamping());
      if (!allowSleep) body->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
  }
};

void BM_RawBullet(benchmark::State& state) {
  const bool allowSleep = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RawScene>(allowSleep);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) scene->world.stepSimulation(kStep, 0, kStep);
    state.PauseTiming();
    benchmark::DoNotOptimize(scene->bodies[1]->getWorldTransform().getOrigin().y());
    scene.reset();
    state.ResumeTiming();
  }
}

void Configure(benchmark::internal::Benchmark* b) {
  // Other work on the machine only ever slows a run down, so the fastest of five
  // repetitions is the figure compared below.
  b->ArgName("sleep")->Arg(1)->Arg(0)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_RawBullet)->Apply(Configure);
BENCHMARK(BM_OurWorld)->Apply(Configure);
BENCHMARK(BM_OurFrameLoop)->Apply(Configure);
BENCHMARK(BM_OurCourse)
    ->ArgNames({"moved", "parts"})
    ->Args({0, 0})
    ->Args({8, 0})
    ->Args({0, 3})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurTriggerZones)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the fastest cost per step and the wrapper's ratio to
// raw Bullet.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const double us = r.GetAdjustedRealTime() * 1000.0 / kSteps;  // ms per iteration
      double& best = perStepUs[r.run_name.function_name + "/" + r.run_name.args];
      if (best <= 0.0 || us < best) best = us;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nper fixed step (200 boxes), microseconds:\n");
    for (const char* sleep : {"1", "0"}) {
      const std::string arg = std::string("/sleep:") + sleep;
      const double raw = perStepUs["BM_RawBullet" + arg];
      const double ours = perStepUs["BM_OurWorld" + arg];
      const double loop = perStepUs["BM_OurFrameLoop" + arg];
      if (raw <= 0) continue;
      std::printf(
          "  sleeping %s: raw Bullet %.1f, our world %.1f (x%.2f), frame loop %.1f (x%.2f)\n",
          *sleep == '1' ? "allowed" : "off    ", raw, ours, ours / raw, loop, loop / raw);
    }
  }

 private:
  std::map<std::string, double> perStepUs;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
