/*
 * Checks when an engine calls the lifecycle methods of its behaviours, and when destroys and scene
 * loads take effect. Most tests build objects, run frames with Frames and compare either a list of
 * recorded callbacks or what the engine can still find. Recorder writes to that list through
 * g_events, which the fixture points at its own vector for the length of a test. The frame counts
 * matter: Frames without a time steps 1/120 s, while a fixed step is 0.02 s. Requests made inside
 * a frame or callback are expected at the end of a frame, whereas a plain LoadScene from a test
 * body works at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Behaviour;
using engine::GameObject;

// Null outside a test, in which case Recorder drops its entries. The pointed-to vector belongs to
// the fixture.
std::vector<std::string>* g_events = nullptr;

// Writes every lifecycle callback to the shared event list.
class Recorder : public Behaviour {
  FLUME_COMPONENT(Recorder)
 public:
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Entries read "label:callback", such as "child:OnDestroy", so a test can tell recorders apart
  // by changing the label.
  void Note(const char* what) {
    if (g_events) g_events->push_back(label + ":" + what);
  }
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events = &events;
  }
  // The base goes first here, so callbacks raised while it tears down still have a live list to
  // write to; the pointer is cleared before the vector dies with the fixture.
  void TearDown() override {
    EngineTest::TearDown();
    g_events = nullptr;
  }
  std::vector<std::string> events;
};

// The second frame is there only to carry out the deferred destroy. The object is inactive by
// then, so the list holds no second Update or LateUpdate, just OnDisable from SetActive and then
// OnDestroy.
TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // One frame of 0.02 s holds exactly one fixed step.
  Frames(1, 0.02f);
  go->SetActive(false);
  engine_->Destroy(go);
  Frames(1, 0.001f);
  const std::vector<std::string> expected = {"r:Awake",       "r:OnEnable", "r:Start",
                                             "r:FixedUpdate", "r:Update",   "r:LateUpdate",
                                             "r:OnDisable",   "r:OnDestroy"};
  EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, AnEngineLeftForExitKeepsItsObjectsAndTheNextOneIsFresh) {
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Recorder>();
  Frames(1);
  engine::Engine* left = engine_;
  events.clear();
  engine::Engine::LeaveForExit();
  EXPECT_TRUE(events.empty());  // nothing was disabled or destroyed
  EXPECT_EQ(left->Find("kept"), kept);
  // The fixture's pointer still names the engine that was left, so it has to be fetched again or
  // the lookups below would ask the old one.
  engine_ = &engine::Engine::Get();
  EXPECT_NE(engine_, left);
  EXPECT_EQ(engine_->Find("kept"), nullptr);
  // The next frames run the new engine's objects only.
  GameObject::Create("new")->AddComponent<Recorder>();
  Frames(1);
  // Both recorders carry the label "r", so a count of 1 shows that the kept object no longer
  // updates.
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:Update"), 1);
}

// The child is active itself, but its parent is not, so even Awake is held back until the parent
// is activated. From then on Awake and Start are spent: turning the parent off and on again gives
// only OnDisable and OnEnable, straight from SetActive with no frame in between.
TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivated) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = engine_->CreateObject("child", parent->transform());
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  Frames(1);
  // An assert, because the indexing below needs three entries.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "r:Awake");
  EXPECT_EQ(events[1], "r:OnEnable");
  EXPECT_EQ(events[2], "r:Start");

  events.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesAndStartsWhenEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops what adding and disabling the recorder wrote, so that the list covers only the time
  // spent disabled.
  events.clear();
  Frames(2);
  EXPECT_TRUE(events.empty());
  r->SetEnabled(true);
  // Kept short so that no FixedUpdate joins the list: two frames of 1/120 s plus 0.001 s come to
  // about 0.0177 s, still under one fixed step of 0.02 s.
  Frames(1, 0.001f);
  EXPECT_EQ(events,
            (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

// Steps are scaled time divided by 0.02 s, with the remainder carried from frame to frame. Ten
// frames of 0.05 s make 0.5 s and so 25 steps; each frame is worth 2.5 steps, and dropping the
// halves would give only 20. At 1/120 s a single frame is shorter than a step, so steps come only
// from the accumulated time. Scale 0.5 turns one second into 25 steps, and scale 0 gives none.
TEST_F(LifecycleTest, FixedStepsFollowAccumulatedScaledTime) {
  struct Case {
    float frameTime;
    int frames;
    float timeScale;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0f / 120.0f, 120, 1.0f, 50},  // one second at the game's frame rate
      {1.0f / 60.0f, 60, 1.0f, 50},   {0.05f, 10, 1.0f, 25},
      {1.0f / 120.0f, 120, 0.5f, 25}, {1.0f / 120.0f, 120, 0.0f, 0},
  };
  for (const Case& c : cases) {
    // Every case gets a fresh engine so that time left over from the case before can't add a step.
    // The fixture's pointer must be renewed after the reset.
    engine::Engine::Reset();
    engine_ = &engine::Engine::Get();
    struct Counter : Behaviour {
      FLUME_COMPONENT(Counter)
     public:
      int steps = 0;
      void FixedUpdate() override { ++steps; }
    };
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    engine::Time::SetTimeScale(c.timeScale);
    Frames(c.frames, c.frameTime);
    EXPECT_EQ(counter->steps, c.expectedSteps)
        << "frame " << c.frameTime << " x" << c.frames << " scale " << c.timeScale;
  }
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("doomed");
  engine::Ref<GameObject> ref = go;
  struct Killer : Behaviour {
    FLUME_COMPONENT(Killer)
   public:
    engine::Ref<GameObject> victim;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      engine::Destroy(victim.get());
      // Read right after the call, in the same Update: the reference must still hold and the
      // object must already be marked. Only after the frame does the reference turn false.
      sawAliveAfterDestroy = static_cast<bool>(victim) && victim->IsDestroying();
    }
  };
  auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
  killer->victim = go;
  Frames(1);
  EXPECT_TRUE(killer->sawAliveAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine_->Find("doomed"), nullptr);
}

// At 1/120 s a frame, 59 frames make 0.4917 s and 61 make 0.5083 s. The two checks stand on either
// side of the 0.5 s delay, which keeps rounding at exactly 60 frames out of the result.
TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  GameObject* go = GameObject::Create("later");
  engine::Ref<GameObject> ref = go;
  engine_->Destroy(go, 0.5f);
  Frames(59);  // 0.4917 s
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

// Only the parent is destroyed, yet references to the child's component and to its transform must
// turn false too, and the child's behaviour must still get its OnDestroy.
TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndComponentRefs) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = engine_->CreateObject("c", parent->transform());
  auto* r = child->AddComponent<Recorder>();
  r->label = "child";
  engine::Ref<Recorder> compRef = r;
  engine::Ref<engine::Transform> tRef = child->transform();
  engine_->Destroy(parent);
  Frames(1);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(tRef);
  EXPECT_EQ(events.back(), "child:OnDestroy");
}

// A second copy of a singleton removes itself at once from its own Awake.
class Single : public Behaviour {
  FLUME_COMPONENT(Single)
 public:
  // Static, so it outlives scenes and tests alike; the test that uses it sets it to null at its
  // start and end.
  static inline Single* instance = nullptr;
  int updates = 0;
  void Awake() override {
    if (instance && instance != this) {
      // Returns without touching instance, so the first copy stays registered.
      engine::DestroyImmediate(gameObject());
      return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  }
  void Update() override { ++updates; }
  void OnDestroy() override {
    // The check matters for the second copy: its own OnDestroy must not clear the pointer to the
    // first.
    if (instance == this) instance = nullptr;
  }
};

// Loads asked for outside a frame run at once, so instance can be read without running a frame.
// The second load of scene 0 builds another manager, which removes itself in Awake, leaving one
// Single that has counted exactly the three frames. Scene 1 builds no manager, so finding the
// first one there shows that it was carried over.
TEST_F(LifecycleTest, SecondSingletonRemovesItselfAndTheFirstSurvivesSceneLoads) {
  Single::instance = nullptr;
  engine_->RegisterScene(0, "Zero", [] { GameObject::Create("manager")->AddComponent<Single>(); });
  engine_->RegisterScene(1, "One", [] { GameObject::Create("scene-one-object"); });
  engine_->LoadScene(0);
  Single* first = Single::instance;
  ASSERT_NE(first, nullptr);
  engine_->LoadScene(0);  // builds a second manager
  EXPECT_EQ(Single::instance, first);
  Frames(3);
  EXPECT_EQ(engine_->FindObjectsOfType<Single>().size(), 1u);
  EXPECT_EQ(first->updates, 3);

  engine_->LoadScene(1);
  EXPECT_EQ(Single::instance, first);
  EXPECT_NE(engine_->Find("scene-one-object"), nullptr);
  EXPECT_EQ(engine_->ActiveSceneIndex(), 1);
  Single::instance = nullptr;
}

TEST_F(LifecycleTest, SceneLoadDestroysOldObjectsAndBuildsWithDesignerValuesBeforeAwake) {
  struct Reads : Behaviour {
    FLUME_COMPONENT(Reads)
   public:
    int designerValue = 0;
    // Starts at -1 to tell an Awake that never ran from one that ran too early and saw 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = designerValue; }
  };
  engine_->RegisterScene(0, "A", [] {
    auto* r = GameObject::Create("reader")->AddComponent<Reads>();
    // Set after AddComponent, yet Awake must see 7: while a scene is being built, Awake has to
    // wait until the builder has finished.
    r->designerValue = 7;
  });
  engine_->RegisterScene(1, "B", [] {});
  engine::Ref<GameObject> old = GameObject::Create("old");
  engine_->LoadScene(0);
  EXPECT_FALSE(old);
  auto* r = engine_->FindObjectOfType<Reads>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->seenInAwake, 7);
  engine::Ref<Reads> ref = r;
  engine_->LoadScene(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
  engine_->RegisterScene(0, "A", [] { GameObject::Create("in-a"); });
  engine_->RegisterScene(1, "B", [] { GameObject::Create("in-b"); });
  engine_->LoadScene(0);
  // Static because a member function of a local struct can't use the enclosing function's ordinary
  // locals.
  static bool stillInA = false;
  struct Loader : Behaviour {
    FLUME_COMPONENT(Loader)
   public:
    void Update() override {
      engine::Engine::Get().LoadScene(1);
      stillInA = engine::Engine::Get().Find("in-a") != nullptr;
    }
  };
  engine_->Find("in-a")->AddComponent<Loader>();
  Frames(1);
  EXPECT_TRUE(stillInA);
  EXPECT_EQ(engine_->ActiveSceneIndex(), 1);
  EXPECT_NE(engine_->Find("in-b"), nullptr);
  EXPECT_EQ(engine_->Find("in-a"), nullptr);
}

// Covers code that runs between frames but inside a callback. There LoadScene may only note the
// request: the old scene and its index stay, and the load is pending until the next frame ends.
TEST_F(LifecycleTest, LoadAskedForByACallbackWaitsForTheEndOfTheNextFrame) {
  engine_->RegisterScene(0, "A", [] { GameObject::Create("in-a"); });
  engine_->RegisterScene(1, "B", [] { GameObject::Create("in-b"); });
  engine_->LoadScene(0);
  static bool stillInA = false;
  struct PauseLoader : Behaviour {
    FLUME_COMPONENT(PauseLoader)
   public:
    void OnApplicationPause(bool) override {
      engine::Engine::Get().LoadScene(1);
      stillInA = engine::Engine::Get().Find("in-a") != nullptr;
    }
  };
  struct Case {
    const char* name;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"input handling",
       [] {
         // Marks this block as a callback for as long as scope lives. The load stays pending after
         // the scope has closed.
         engine::Engine::CallbackScope scope;
         engine::Engine::Get().LoadScene(1);
       }},
      {"application pause", [] { engine::Engine::Get().SendApplicationPause(true); }},
  };
  for (const Case& c : cases) {
    engine_->LoadScene(0);
    // Reloading scene 0 replaced "in-a", so the loader has to be added anew in each round.
    engine_->Find("in-a")->AddComponent<PauseLoader>();
    stillInA = false;
    c.ask();
    EXPECT_EQ(engine_->ActiveSceneIndex(), 0) << c.name;
    EXPECT_NE(engine_->Find("in-a"), nullptr) << c.name;
    EXPECT_TRUE(engine_->HasPendingSceneLoad()) << c.name;
    Frames(1);
    EXPECT_EQ(engine_->ActiveSceneIndex(), 1) << c.name;
    EXPECT_NE(engine_->Find("in-b"), nullptr) << c.name;
    EXPECT_EQ(engine_->Find("in-a"), nullptr) << c.name;
  }
  // Cleared in each round, so this speaks for the last case, the one that sends the pause and so
  // runs OnApplicationPause.
  EXPECT_TRUE(stillInA);
  // Outside any callback a load still happens at once.
  engine_->LoadScene(0);
  EXPECT_EQ(engine_->ActiveSceneIndex(), 0);
  EXPECT_FALSE(engine_->HasPendingSceneLoad());
}

TEST_F(LifecycleTest, AsyncLoadCompletesOnALaterFrame) {
  engine_->RegisterScene(0, "A", [] {});
  engine_->RegisterScene(3, "Bonus", [] { GameObject::Create("bonus-thing"); });
  engine_->LoadScene(0);
  auto op = engine_->LoadSceneAsync(3);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine_->ActiveSceneIndex(), 0);
  // Set before the first frame, so the load is held back: progress stops at 0.9 and isDone stays
  // false however many frames pass. Once activation is allowed, one frame completes it.
  op->allowSceneActivation = false;
  Frames(3);
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine_->ActiveSceneIndex(), 3);
  EXPECT_NE(engine_->Find("bonus-thing"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsRefusedWithALogLine) {
  engine_->LoadScene(42);
  EXPECT_TRUE(LoggedError("no scene with build index 42"));
  // No scene was loaded before, so the index is still -1; the refused load must not change it.
  EXPECT_EQ(engine_->ActiveSceneIndex(), -1);
}

// Three objects share a name, a tag and a component type, and differ only in being active,
// inactive or a template. Activating the hidden one raises the count to 2 and not 3, because the
// template stays out of searches.
TEST_F(LifecycleTest, SearchesSeeActiveNonTemplateObjectsOnly) {
  GameObject* a = GameObject::Create("thing");
  a->SetTag("Checkpoint");
  a->AddComponent<Recorder>();
  GameObject* hidden = GameObject::Create("thing");
  hidden->SetTag("Checkpoint");
  hidden->AddComponent<Recorder>();
  hidden->SetActive(false);
  GameObject* tmpl = engine_->CreateTemplate("thing");
  tmpl->SetTag("Checkpoint");
  tmpl->AddComponent<Recorder>();

  EXPECT_EQ(engine_->Find("thing"), a);
  EXPECT_EQ(engine_->FindWithTag("Checkpoint"), a);
  EXPECT_EQ(engine_->FindGameObjectsWithTag("Checkpoint").size(), 1u);
  EXPECT_EQ(engine_->FindObjectsOfType<Recorder>().size(), 1u);
  hidden->SetActive(true);
  EXPECT_EQ(engine_->FindObjectsOfType<Recorder>().size(), 2u);
}

}  // namespace
