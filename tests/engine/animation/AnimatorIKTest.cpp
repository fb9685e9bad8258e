/*
 * Checks the animator's IK pass: when it runs, what it records and who gets called. A test
 * component, Pinner, writes fixed goals from OnAnimatorIK, and the tests read them back from the
 * animator after stepping frames. Setters work only inside that callback, so the tests must step a
 * frame before looking at results. The fixture builds one rider with an animator and a Pinner, and
 * some tests add or rebuild objects of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidPose.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::AvatarIKGoal;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quat;
using engine::Vec3;

// Call log shared by the Pinner callbacks; null means nothing is recorded. A test points it at a
// local vector, so it must be cleared before another test's Pinner runs.
std::vector<std::string>* g_order = nullptr;

// Pins the hands and feet the way the rider's pose component does.
class Pinner : public engine::Behaviour {
  FLUME_COMPONENT(Pinner)
 public:
  Vec3 grip{0.3f, 1.1f, 0.6f};
  Quat footRot = engine::EulerDegrees(10, 0, 0);
  int calls = 0;
  // The layer index of each call, in call order.
  std::vector<int> layers;
  void LateUpdate() override {
    if (g_order) g_order->push_back("LateUpdate");
  }
  void OnAnimatorIK(int layer) override {
    if (g_order) g_order->push_back("OnAnimatorIK");
    calls++;
    layers.push_back(layer);
    Animator* a = GetComponent<Animator>();
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    a->SetIKPosition(AvatarIKGoal::LeftHand, grip);
    // The foot gets a position weight but no position, and the hand above gets a position but no
    // rotation. The right hand is left alone, so that the tests can tell goals that were set from
    // those that were not.
    a->SetIKPositionWeight(AvatarIKGoal::RightFoot, 0.8f);
    a->SetIKRotationWeight(AvatarIKGoal::RightFoot, 0.8f);
    a->SetIKRotation(AvatarIKGoal::RightFoot, footRot);
    a->SetLookAtPosition({0, 1.5f, 10});
    a->SetLookAtWeight(0.35f);
    a->SetBoneLocalRotation(HumanBodyBones::Spine, engine::EulerDegrees(0, 20, 0));
  }
};

class AnimatorIKTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Build();
  }
  // Kept apart from SetUp so that a test which resets the engine can make a new rider and replace
  // all three pointers.
  void Build() {
    go = GameObject::Create("rider");
    animator = go->AddComponent<Animator>();
    animator->AddState("Ride", 1.0f, 0, true);
    pinner = go->AddComponent<Pinner>();
  }
  void TearDown() override {
    // The vector belongs to a test body that has already ended, so the pointer would dangle if it
    // stayed.
    g_order = nullptr;
    EngineTest::TearDown();
  }
  GameObject* go = nullptr;
  Animator* animator = nullptr;
  Pinner* pinner = nullptr;
};

TEST_F(AnimatorIKTest, CalledOncePerFrameAfterLateUpdate) {
  std::vector<std::string> order;
  g_order = &order;
  Frames(3);
  EXPECT_EQ(pinner->calls, 3);
  const std::vector<std::string> want = {"LateUpdate",   "OnAnimatorIK", "LateUpdate",
                                         "OnAnimatorIK", "LateUpdate",   "OnAnimatorIK"};
  EXPECT_EQ(order, want);
  // The recorded pass carries the number of the current frame, which shows it is not left over
  // from an earlier one.
  EXPECT_EQ(animator->ikFrame().frame, engine::Time::frameCount());
  EXPECT_EQ(pinner->layers, std::vector<int>({0, 0, 0}));
}

TEST_F(AnimatorIKTest, GoalsLookAtAndBonesAreRecorded) {
  Frames(1);
  const auto& ik = animator->ikFrame();
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), pinner->grip);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
  EXPECT_FALSE(ik.goals[static_cast<int>(AvatarIKGoal::LeftHand)].rotationSet);
  EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightFoot), 0.8f);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightFoot), 0.8f);
  EXPECT_EQ(animator->GetIKRotation(AvatarIKGoal::RightFoot), pinner->footRot);
  EXPECT_FALSE(ik.goals[static_cast<int>(AvatarIKGoal::RightHand)].positionSet);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
  EXPECT_TRUE(ik.lookAt.positionSet);
  EXPECT_EQ(ik.lookAt.position, Vec3(0, 1.5f, 10));
  EXPECT_FLOAT_EQ(ik.lookAt.weight, 0.35f);
  // Pinner passes only the overall look-at weight; the head weight of 1 is the default.
  EXPECT_FLOAT_EQ(ik.lookAt.headWeight, 1.0f);
  ASSERT_EQ(ik.boneLocalRotations.count(HumanBodyBones::Spine), 1u);
  EXPECT_EQ(ik.boneLocalRotations.at(HumanBodyBones::Spine), engine::EulerDegrees(0, 20, 0));
}

TEST_F(AnimatorIKTest, UnwatchedOnlyAnimatorsWithAPoseRunThePassAndEveryOneStillSteps) {
  struct Case {
    bool watched, withPose;
    int passes;
  };
  // The pass is skipped only when the engine is unwatched and the object has no HumanoidPose. The
  // other three combinations get one pass a frame, three in all.
  const Case cases[] = {{true, false, 3}, {false, false, 0}, {false, true, 3}, {true, true, 3}};
  for (const Case& c : cases) {
    engine_->SetWatched(c.watched);
    GameObject* other = GameObject::Create("waver");
    auto* a = other->AddComponent<Animator>();
    a->AddState("Ride", 0.05f, 0, true);
    // The counts come from this Pinner alone; the fixture's rider is stepped too but has its own.
    auto* p = other->AddComponent<Pinner>();
    if (c.withPose) other->AddComponent<engine::HumanoidPose>();
    Frames(3);
    // The normalized time expected next is 3 / 120 = 0.025 s over a state length of 0.05 s, so
    // 0.5, with or without a pass.
    EXPECT_EQ(p->calls, c.passes) << c.watched << c.withPose;
    // The step itself goes on: the looping state is at its third frame.
    EXPECT_NEAR(a->NormalizedTime(), 3.0f / 120.0f / 0.05f, 1e-4f) << c.watched << c.withPose;
    engine::DestroyImmediate(other);
  }
  // The fixture's rider has no HumanoidPose and would get no passes if the engine stayed
  // unwatched.
  engine_->SetWatched(true);
}

TEST_F(AnimatorIKTest, EachPassStartsClean) {
  Frames(1);
  // The first frame filled in the goals. With Pinner off nothing writes in the second, so any
  // value still there would have been carried over.
  pinner->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(animator->ikFrame().lookAt.positionSet);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

TEST_F(AnimatorIKTest, NoPassForDisabledAnimatorInactiveObjectOrDisabledBehaviour) {
  struct Case {
    const char* what;
    void (*apply)(GameObject*, Animator*, Pinner*);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  const std::vector<Case> cases = {
      {"animator disabled", [](GameObject*, Animator* a, Pinner*) { a->SetEnabled(false); }},
      {"object inactive", [](GameObject* g, Animator*, Pinner*) { g->SetActive(false); }},
      {"behaviour disabled", [](GameObject*, Animator*, Pinner* p) { p->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    engine_ = &engine::Engine::Reset();
    // The rider from SetUp belongs to the engine before the reset, so a new one is built before
    // the case is applied.
    Build();
    c.apply(go, animator, pinner);
    Frames(2);
    EXPECT_EQ(pinner->calls, 0) << c.what;
  }
}

TEST_F(AnimatorIKTest, ExtraLayersCallWithTheirIndexWhenTheyAskForIt) {
  animator->AddLayer("Arms", true);
  animator->AddLayer("Face", false);
  Frames(1);
  // Layer 0 is the base layer and Arms is 1. Face would be 2, but it was added with false and gets
  // no call.
  EXPECT_EQ(pinner->layers, std::vector<int>({0, 1}));
  EXPECT_EQ(animator->ikFrame().layerCalls, 2);
}

TEST_F(AnimatorIKTest, SettersOutsideThePassAreRefusedLoudly) {
  pinner->SetEnabled(false);
  // No frame is being stepped, so both setters are refused: the position stays at zero, and the
  // two refusals together log a single error.
  animator->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
  animator->SetLookAtWeight(1.0f);
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vec3(0.0f));
  EXPECT_TRUE(LoggedError("SetIKPosition works only inside OnAnimatorIK"));
  EXPECT_EQ(errorLines_.size(), 1u) << "said once per animator";
}

TEST_F(AnimatorIKTest, WeightsClampToZeroOne) {
  class Overdriver : public engine::Behaviour {
    FLUME_COMPONENT(Overdriver)
   public:
    void OnAnimatorIK(int) override {
      GetComponent<Animator>()->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 3.0f);
      GetComponent<Animator>()->SetIKRotationWeight(AvatarIKGoal::LeftFoot, -1.0f);
    }
  };
  // With Pinner off, only Overdriver writes: 3 is cut to 1 and -1 is raised to 0.
  pinner->SetEnabled(false);
  go->AddComponent<Overdriver>();
  Frames(1);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
  EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::LeftFoot), 0.0f);
}

}  // namespace
