#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

// The whole frame in one list: every phase a frame runs leaves one entry, so moving
// any phase of Engine::RunFrame to another place changes the list.
namespace {

using engine::GameObject;
using engine::Vec3;

std::vector<std::string>* g_frame = nullptr;
void Note(const std::string& phase) {
  if (g_frame) g_frame->push_back(phase);
}

// A system that takes part in every phase a system can.
class PhaseSystem : public engine::System {
 public:
  void OnInput() override { Note("input"); }
  void OnLateUpdate(float, float) override { Note("systems late update"); }
  void OnRender() override { Note("render"); }
};

// Only its Start is of interest: it is attached by a fixed-step routine, so its
// Start belongs to the frame's start pass after the fixed steps.
class LateArrival : public engine::Behaviour {
  FLUME_COMPONENT(LateArrival)
 public:
  void Start() override { Note("Start"); }
};

// Marks the moment a deferred destroy takes effect.
class Doomed : public engine::Behaviour {
  FLUME_COMPONENT(Doomed)
 public:
  void OnDestroy() override { Note("deferred destroy"); }
};

// Sits in a trigger zone with a body inside it and waits on every kind of routine.
class FrameWatcher : public engine::Behaviour {
  FLUME_COMPONENT(FrameWatcher)
 public:
  engine::Ref<GameObject> doomed;
  int sceneToLoad = -1;

  void Start() override {
    StartCoroutine(AfterFixedStep());
    StartCoroutine(Waits(NextFrame(), "next-frame routine"));
    StartCoroutine(Waits(Seconds(), "seconds routine"));
    StartCoroutine(Waits(Realtime(), "real-time routine"));
    StartCoroutine(Waits(Until(), "wait-until routine"));
    StartCoroutine(EndOfNextFrame());
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnTriggerEnter(engine::Collider&) override { Note("physics callback"); }
  void OnTriggerStay(engine::Collider&) override { Note("physics callback"); }
  void Update() override {
    Note("Update");
    // Both are deferred to the end of the frame.
    if (doomed) engine::Destroy(doomed.get());
    if (sceneToLoad >= 0) engine::Engine::Get().LoadScene(sceneToLoad);
  }
  void LateUpdate() override { Note("LateUpdate"); }

 private:
  static engine::Routine NextFrame() { co_await engine::NextFrame{}; }
  static engine::Routine Seconds() { co_await engine::WaitForSeconds{0.01f}; }
  static engine::Routine Realtime() { co_await engine::WaitForSecondsRealtime{0.01f}; }
  static engine::Routine Until() {
    co_await engine::WaitUntil{[] { return true; }};
  }
  static engine::Routine Waits(engine::Routine wait, std::string name) {
    co_await std::move(wait);
    Note(name);
  }
  engine::Routine AfterFixedStep() {
    co_await engine::WaitForFixedUpdate{};
    Note("fixed-step routine");
    GameObject::Create("late")->AddComponent<LateArrival>();
  }
  static engine::Routine EndOfNextFrame() {
    co_await engine::NextFrame{};
    co_await engine::WaitForEndOfFrame{};
    Note("end-of-frame routine");
  }
};

class FrameOrderTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_frame = &frame;
  }
  void TearDown() override {
    g_frame = nullptr;
    EngineTest::TearDown();
  }
  std::vector<std::string> frame;
};

TEST_F(FrameOrderTest, EveryPhaseOfAFrameRunsInTheDocumentedOrder) {
  constexpr int kNextScene = 7;
  engine_->RegisterScene(kNextScene, "Next", [] { Note("scene load"); });
  engine_->GetSystem<PhaseSystem>();
  engine_->GetSystem<engine::PhysicsWorld>();

  GameObject* zone = GameObject::Create("zone");
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->size = Vec3(4.0f);
  box->isTrigger = true;
  GameObject* body = GameObject::Create("body");
  body->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  body->AddComponent<engine::Rigidbody>()->useGravity = false;
  GameObject* doomed = GameObject::Create("doomed");
  doomed->AddComponent<Doomed>();
  // Kept through the scene load, so its destroy shows where the destroy pass runs.
  engine::DontDestroyOnLoad(doomed);
  auto* watcher = zone->AddComponent<FrameWatcher>();

  // A frame without a fixed step: the watcher starts and its routines begin waiting.
  Frames(1, 0.0f);
  watcher->doomed = doomed;
  watcher->sceneToLoad = kNextScene;
  frame.clear();

  // One frame of exactly one fixed step.
  Frames(1, 0.02f);
  const std::vector<std::string> expected = {
      "input",                 // 1. input events
      "FixedUpdate",           // 2. fixed step: behaviours,
      "physics callback",      //    the physics step's trigger and collision callbacks,
      "fixed-step routine",    //    routines waiting for a fixed step
      "Start",                 // 3. Start for new behaviours,
      "Update",                //    Update,
      "next-frame routine",    //    routines: next frame,
      "seconds routine",       //    game-time waits,
      "real-time routine",     //    real-time waits,
      "wait-until routine",    //    wait-until
      "LateUpdate",            // 4. LateUpdate,
      "systems late update",   //    tweens, animators, the IK pass
      "render",                // 5. render
      "end-of-frame routine",  // 6. routines waiting for the end of the frame
      "deferred destroy",      // 7. pending destroys
      "scene load",            //    and the scene load asked for during the frame
  };
  EXPECT_EQ(frame, expected);
}

}  // namespace
