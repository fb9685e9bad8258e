/*
 * Steps an Animator through frames and checks which state it is in, how far that state has played
 * and which errors it logs. The tests share a fixture that builds one small rider; they add the
 * transitions, layers or events they need, set parameters and then advance the engine with Frames.
 * A parameter change acts on transitions when a frame runs, while Play switches the state at once.
 * A default frame lasts 1/120 s, so Frames(120) is one second and the expected times are counted
 * in such frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::GameObject;

// Counts the animation events that reach it, as the rider's pose handlers do.
class EventCounter : public engine::Behaviour {
  FLUME_COMPONENT(EventCounter)
 public:
  EventCounter() {
    // C++ cannot look a method up by its name at run time, so an event finds its handler through
    // the string given here. It must equal the name passed to AddEvent.
    Expose("FlyPose_Deactive", &EventCounter::FlyPose_Deactive);
    Expose("stuntEnd", &EventCounter::stuntEnd);
  }
  void FlyPose_Deactive() {
    flyCalls++;
    flyFrames.push_back(engine::Time::frameCount());
  }
  void stuntEnd() { stuntCalls++; }
  int flyCalls = 0;
  int stuntCalls = 0;
  std::vector<std::uint64_t> flyFrames;
};

class AnimatorTest : public testsupport::EngineTest {
 protected:
  Animator* MakeRider() {
    GameObject* go = GameObject::Create("rider");
    Animator* a = go->AddComponent<Animator>();
    // One parameter of each kind. handsAir starts out false, which the IfNot case relies on.
    a->AddBool("handsAir");
    a->AddFloat("moveforw");
    a->AddInteger("pose");
    a->AddTrigger("jump");
    // Ride is added first and so is the state the layer starts in; tests that never call Play
    // depend on this order. It is also the only one of the four added as looping.
    a->AddState("Ride", 1.0f, 0, true);
    a->AddState("HandsUp", 0.5f);
    a->AddState("Jump", 0.4f);
    a->AddState("Wave", 2.0f);
    return a;
  }
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesByType) {
  Animator* a = MakeRider();
  a->SetBool("handsAir", true);
  a->SetFloat("moveforw", 0.75f);
  a->SetInteger("pose", 3);
  EXPECT_TRUE(a->GetBool("handsAir"));
  EXPECT_FLOAT_EQ(a->GetFloat("moveforw"), 0.75f);
  EXPECT_EQ(a->GetInteger("pose"), 3);
  // A trigger is read back through GetBool. No frame runs between setting and resetting it, so no
  // transition could use it up here.
  a->SetTrigger("jump");
  EXPECT_TRUE(a->GetBool("jump"));
  a->ResetTrigger("jump");
  EXPECT_FALSE(a->GetBool("jump"));
  EXPECT_TRUE(errorLines_.empty());
}

TEST_F(AnimatorTest, WrongTypeIsRefusedAndUndeclaredIsReportedThenAdded) {
  Animator* a = MakeRider();
  // A setter of the wrong type must leave the value alone: 1.0f is not converted to true.
  a->SetFloat("handsAir", 1.0f);
  EXPECT_FALSE(a->GetBool("handsAir"));
  EXPECT_TRUE(LoggedError("'handsAir' is a bool, not a float"));
  // An undeclared name is treated differently from a wrong type: the setter logs the error but
  // still creates the parameter, so the read that follows finds true. Reading an unknown name logs
  // as well and gives false.
  a->SetBool("InAir", true);
  EXPECT_TRUE(LoggedError("parameter 'InAir' does not exist; declare it with AddBool"));
  EXPECT_TRUE(a->GetBool("InAir"));
  EXPECT_FALSE(a->GetBool("nothing"));
  EXPECT_TRUE(LoggedError("GetBool: parameter 'nothing' does not exist"));
}

TEST_F(AnimatorTest, TriggerDrivesADeclaredTransitionAndIsUsedUp) {
  Animator* a = MakeRider();
  a->AddTransition("Ride", "Jump").If("jump");
  a->AddTransition("Jump", "Ride").ExitTime(1.0f);
  // One frame with the trigger unset shows that the transition waits for its condition.
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Ride");
  a->SetTrigger("jump");
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Jump");
  EXPECT_FALSE(a->GetBool("jump")) << "the transition used the trigger";
  // 0.4 s later the exit time takes it back.
  Frames(47);
  // The frame that enters Jump already counts as playing time, so 1 + 47 frames make 48/120 = 0.4
  // s, exactly the state's length. Jump is still current at that point, and the exit shows within
  // the next two frames.
  EXPECT_EQ(a->CurrentStateName(), "Jump");
  Frames(2);
  EXPECT_EQ(a->CurrentStateName(), "Ride");
}

TEST_F(AnimatorTest, ConditionsOnEveryParameterKind) {
  struct Case {
    std::string name;
    AnimatorConditionMode mode;
    float threshold;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The animator
    // is passed in because it does not exist yet when the table is built.
    void (*set)(Animator*);
    bool fires;
  };
  // Greater is strict: with a threshold of 0.5, a value of 1 passes and a value of 0.5 does not.
  const std::vector<Case> cases = {
      {"handsAir", AnimatorConditionMode::If, 0, [](Animator* a) { a->SetBool("handsAir", true); },
       true},
      {"handsAir", AnimatorConditionMode::If, 0, [](Animator*) {}, false},
      {"handsAir", AnimatorConditionMode::IfNot, 0, [](Animator*) {}, true},
      {"moveforw", AnimatorConditionMode::Greater, 0.5f,
       [](Animator* a) { a->SetFloat("moveforw", 1); }, true},
      {"moveforw", AnimatorConditionMode::Greater, 0.5f,
       [](Animator* a) { a->SetFloat("moveforw", 0.5f); }, false},
      {"moveforw", AnimatorConditionMode::Less, 0.5f,
       [](Animator* a) { a->SetFloat("moveforw", 0.2f); }, true},
      {"pose", AnimatorConditionMode::Equals, 2, [](Animator* a) { a->SetInteger("pose", 2); },
       true},
      {"pose", AnimatorConditionMode::Equals, 2, [](Animator* a) { a->SetInteger("pose", 1); },
       false},
      {"pose", AnimatorConditionMode::NotEqual, 2, [](Animator* a) { a->SetInteger("pose", 1); },
       true},
  };
  for (const Case& c : cases) {
    // Each row starts on a reset engine, so the previous row's rider and its parameters cannot
    // influence the result. engine_ is assigned again so that the fixture carries on with the
    // engine Reset returns.
    engine_ = &engine::Engine::Reset();
    Animator* a = MakeRider();
    a->AddTransition("Ride", "Wave").When(c.name, c.mode, c.threshold);
    c.set(a);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName() == "Wave", c.fires)
        << c.name << " " << static_cast<int>(c.mode);
  }
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnDestination) {
  Animator* a = MakeRider();
  // The any-state source covers HandsUp as well, and handsAir stays true for all 31 frames. If the
  // transition could enter its own destination, the state would begin again on each frame and its
  // time would stay near zero.
  a->AddTransition(Animator::kAnyState, "HandsUp").If("handsAir");
  a->AddTransition("HandsUp", "Ride").IfNot("handsAir");
  a->SetBool("handsAir", true);
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "HandsUp");
  Frames(30);
  EXPECT_EQ(a->CurrentStateName(), "HandsUp");
  // The entering frame and the 30 after it make 31/120 s; divided by the 0.5 s length that is
  // about 0.517.
  EXPECT_NEAR(a->NormalizedTime(), 31.0 / 120.0 / 0.5, 1e-4) << "kept playing, not restarted";
  a->SetBool("handsAir", false);
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Ride");
}

TEST_F(AnimatorTest, InvalidTransitionsAreReportedAndNeverFire) {
  Animator* a = MakeRider();
  a->AddTransition("Ride", "Nowhere").If("handsAir");
  a->AddTransition("Ride", "Wave").If("missing");
  a->AddTransition("Ride", "Wave").When("moveforw", AnimatorConditionMode::If);
  // Gives handsAir and moveforw values that could let the first and third transitions fire, so
  // staying in Ride must come from the transitions being rejected and not from unmet conditions.
  a->SetBool("handsAir", true);
  a->SetFloat("moveforw", 1.0f);
  Frames(2);
  EXPECT_EQ(a->CurrentStateName(), "Ride");
  EXPECT_TRUE(LoggedError("'Ride' -> 'Nowhere' never fires: no state 'Nowhere'"));
  EXPECT_TRUE(LoggedError("no parameter 'missing'"));
  EXPECT_TRUE(LoggedError("'moveforw' is a float and cannot be tested that way"));
  // Two frames have run, yet exactly one line per bad transition is expected: the report must not
  // repeat on every frame.
  EXPECT_EQ(errorLines_.size(), 3u);
}

TEST_F(AnimatorTest, PlayCrossFadeAndNull) {
  Animator* a = MakeRider();
  const int upper = a->AddLayer("Upper");
  a->AddState("Cheer", 1.0f, upper);
  EXPECT_EQ(a->CurrentStateName(upper), "Cheer") << "first state is the default";

  a->Play("Wave");
  EXPECT_EQ(a->CurrentStateName(0), "Wave");
  a->Play("Cheer");  // found on the layer that has it
  EXPECT_EQ(a->CurrentStateName(upper), "Cheer");

  // An empty name in the designer's per-layer list means: fade that layer out.
  a->CrossFade(Animator::kNullState, 0.1f, upper);
  // Six frames are 0.05 s, half of the 0.1 s fade. Until the fade ends the old state remains the
  // current one, and the target is visible only as the next state.
  Frames(6);
  EXPECT_TRUE(a->IsInTransition(upper));
  EXPECT_EQ(a->CurrentStateName(upper), "Cheer");
  EXPECT_EQ(a->GetNextAnimatorStateInfo(upper).name, "Null");
  EXPECT_NEAR(a->TransitionProgress(upper), 0.5f, 1e-3f);
  Frames(6);
  EXPECT_FALSE(a->IsInTransition(upper));
  EXPECT_EQ(a->CurrentStateName(upper), "Null");

  // Play reaches the null state without a fade or a frame in between, and the time of that state
  // reads as zero.
  a->Play(Animator::kNullState, 0);
  EXPECT_EQ(a->CurrentStateName(0), "Null");
  EXPECT_EQ(a->NormalizedTime(0), 0.0f);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateOrLayerLogsAndChangesNothing) {
  Animator* a = MakeRider();
  // Without a layer argument the name is looked for on all layers. With one, the layer itself has
  // to exist: Wave is a real state, but layer 4 is still an error.
  a->Play("Backflip");
  a->Play("Wave", 4);
  EXPECT_EQ(a->CurrentStateName(), "Ride");
  EXPECT_TRUE(LoggedError("no state 'Backflip' on any layer"));
  EXPECT_TRUE(LoggedError("layer 4 does not exist"));
}

TEST_F(AnimatorTest, NormalizedTimeFollowsSpeedUpdateModeAndEnabledFlag) {
  struct Case {
    float speed;
    float timeScale;
    engine::AnimatorUpdateMode mode;
    bool enabled;
    float want;  // normalized time of the 2-second "Wave" after 1 s of frames
  };
  // One second of a 2 s state gives 0.5 at speed 1 and 1.0 at speed 2. A time scale of 0 freezes
  // the Normal mode but not UnscaledTime, and a disabled animator does not advance at all.
  const std::vector<Case> cases = {
      {1, 1, engine::AnimatorUpdateMode::Normal, true, 0.5f},
      {2, 1, engine::AnimatorUpdateMode::Normal, true, 1.0f},
      {1, 0, engine::AnimatorUpdateMode::Normal, true, 0.0f},
      {1, 0, engine::AnimatorUpdateMode::UnscaledTime, true, 0.5f},
      {1, 1, engine::AnimatorUpdateMode::Normal, false, 0.0f},
  };
  for (const Case& c : cases) {
    engine_ = &engine::Engine::Reset();
    Animator* a = MakeRider();
    a->Play("Wave");
    a->speed = c.speed;
    a->updateMode = c.mode;
    a->SetEnabled(c.enabled);
    engine::Time::SetTimeScale(c.timeScale);
    Frames(120);
    EXPECT_NEAR(a->NormalizedTime(), c.want, 1e-4f) << c.speed << " " << c.timeScale;
  }
}

TEST_F(AnimatorTest, EventReachesTheBehaviourAtItsTime) {
  Animator* a = MakeRider();
  auto* counter = a->gameObject()->AddComponent<EventCounter>();
  a->AddState("Fly", 1.0f).AddEvent(0.5f, "FlyPose_Deactive");
  a->Play("Fly");
  // 59 frames reach about 0.492 s, just short of the event; the 60th lands on 0.5 s.
  Frames(59);
  EXPECT_EQ(counter->flyCalls, 0);
  Frames(1);
  EXPECT_EQ(counter->flyCalls, 1) << "fires in the frame that reaches 0.5 s";
  Frames(120);
  EXPECT_EQ(counter->flyCalls, 1) << "a state that does not loop fires once";
}

TEST_F(AnimatorTest, LoopingStateFiresEveryLoopIncludingTimeZero) {
  Animator* a = MakeRider();
  auto* counter = a->gameObject()->AddComponent<EventCounter>();
  a->AddState("Spin", 0.25f, 0, true).AddEvent(0.0f, "stuntEnd");
  a->Play("Spin");
  // The event sits exactly where playback begins, so it must fire in the first frame and not wait
  // for the first wrap.
  Frames(1);
  EXPECT_EQ(counter->stuntCalls, 1);
  Frames(119);  // 1 s in all: loop starts at 0, .25, .5, .75 and 1.0
  EXPECT_EQ(counter->stuntCalls, 5);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReported) {
  Animator* a = MakeRider();
  a->AddState("Fly", 0.1f).AddEvent(0.05f, "EndAnimationFlyPose");
  a->Play("Fly");
  // 12 frames are 0.1 s, which passes the event at 0.05 s. The rider has no EventCounter, so
  // nothing on it can take the call.
  Frames(12);
  EXPECT_TRUE(LoggedError("animation event 'EndAnimationFlyPose' of state 'Fly' has no receiver"));
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefaults) {
  Animator* a = MakeRider();
  a->SetBool("handsAir", true);
  a->Play("Wave");
  // Deactivating the object drops both the parameter values and the current state: handsAir
  // returns to false, and Wave gives way to the layer's first state.
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_FALSE(a->GetBool("handsAir"));
  EXPECT_EQ(a->CurrentStateName(), "Ride");

  // With this flag set the parameter survives. This half switches the component off and on, where
  // the first half switched the whole object.
  a->keepAnimatorStateOnDisable = true;
  a->SetBool("handsAir", true);
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_TRUE(a->GetBool("handsAir"));
}

TEST_F(AnimatorTest, ClonedAnimatorSendsEventsToTheClone) {
  GameObject* tpl = engine_->CreateTemplate("npc");
  Animator* a = tpl->AddComponent<Animator>();
  // Fall is the first state, so the clone plays it without a call to Play. The receiver has to be
  // found on the clone's own object; one remembered from the template would raise the wrong
  // counter.
  a->AddState("Fall", 0.1f).AddEvent(0.05f, "stuntEnd");
  tpl->AddComponent<EventCounter>();
  GameObject* clone = engine::Instantiate(tpl);
  Frames(12);
  EXPECT_EQ(clone->GetComponent<EventCounter>()->stuntCalls, 1);
  EXPECT_EQ(tpl->GetComponent<EventCounter>()->stuntCalls, 0);
}

TEST_F(AnimatorTest, ACloneTransitionsOnItsOwnParameters) {
  Animator* original = MakeRider();
  original->AddTransition("Ride", "Jump").If("jump");
  original->AddTransition(Animator::kAnyState, "Wave")
      .When("pose", AnimatorConditionMode::Equals, 3);
  Frames(1);  // the original has looked its transitions up
  // The clone is made after that lookup on purpose: results copied unchanged would still lead to
  // the original's parameters, and the clone would not react to its own trigger.
  Animator* clone = engine::Instantiate(original->gameObject())->GetComponent<Animator>();
  Frames(1);
  clone->SetTrigger("jump");
  Frames(1);
  EXPECT_EQ(clone->CurrentStateName(), "Jump");
  EXPECT_EQ(original->CurrentStateName(), "Ride");
  EXPECT_FALSE(clone->GetBool("jump")) << "the clone's transition used its trigger";
  // The other direction: a parameter of the original moves the original alone.
  original->SetInteger("pose", 3);
  Frames(1);
  EXPECT_EQ(original->CurrentStateName(), "Wave");
  EXPECT_EQ(clone->CurrentStateName(), "Jump");
}

TEST_F(AnimatorTest, AConditionAddedToATransitionLaterCountsToo) {
  Animator* a = MakeRider();
  // The returned reference is kept so that the transition can be changed after a frame has run. No
  // other transition is added while it is in use.
  engine::AnimatorTransition& toJump = a->AddTransition("Ride", "Jump").If("jump");
  Frames(1);  // looked up with one condition
  toJump.If("handsAir");
  // Set only once. The trigger must survive the frame in which handsAir blocks the transition,
  // because the last step expects it to count still.
  a->SetTrigger("jump");
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Ride") << "handsAir is not set";
  a->SetBool("handsAir", true);
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Jump");
}

}  // namespace
