/*
 * Poses a small skeleton through the IK pass and checks where the bones end up. SetUp builds the
 * bones and attaches an Animator, a HumanoidPose and a Goals component. Each test stores a
 * callback in Goals, which hands its goals to the Animator during a frame; after Frames the tests
 * read the resulting bones back from the HumanoidPose. Goals are written in the rider's space and
 * turned into world space before they are set.
 */
#include "engine/animation/HumanoidPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::AvatarIKGoal;
using engine::HumanBodyBones;
using engine::HumanoidPose;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

// Sets whatever the test asks for in the IK pass, the way the rider's controller does.
class Goals : public engine::Behaviour {
  FLUME_COMPONENT(Goals)
 public:
  std::function<void(Animator&)> set;
  void OnAnimatorIK(int) override {
    if (set) set(*GetComponent<Animator>());
  }
};

// Angle in radians. Rounding can push the dot product of two unit vectors slightly past 1, where
// acos gives NaN, hence the clamp. Neither vector may have zero length.
float AngleBetween(const Vec3& a, const Vec3& b) {
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

class HumanoidPoseTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rider = engine::GameObject::Create("Rider");
    // Moved and turned away from the origin, so a mix-up of local and world space shows up as a
    // wrong position.
    rider->transform()->SetPosition({3.0f, 0.5f, -2.0f});
    rider->transform()->SetEulerAngles({0.0f, 30.0f, 0.0f});
    // A T-pose: arms straight out sideways, legs straight down, as the primitives are built.
    Transform* hips = Bone("Hips", rider->transform(), {0, 1.0f, 0});
    Transform* spine = Bone("Spine", hips, {0, 0.15f, 0});
    Transform* chest = Bone("Chest", spine, {0, 0.2f, 0});
    Transform* neck = Bone("Neck", chest, {0, 0.25f, 0});
    Bone("Head", neck, {0, 0.1f, 0});
    // Mirrored through the sign of x. Each arm measures 0.3 + 0.25 = 0.55 and each leg 0.45 + 0.42
    // = 0.87, which sets how far the goals may lie.
    for (float side : {-1.0f, 1.0f}) {
      const std::string s = side < 0 ? "Left" : "Right";
      Transform* upperArm = Bone(s + "UpperArm", chest, {side * 0.2f, 0.2f, 0});
      Transform* lowerArm = Bone(s + "LowerArm", upperArm, {side * 0.3f, 0, 0});
      Bone(s + "Hand", lowerArm, {side * 0.25f, 0, 0});
      Transform* upperLeg = Bone(s + "UpperLeg", hips, {side * 0.1f, -0.05f, 0});
      Transform* lowerLeg = Bone(s + "LowerLeg", upperLeg, {0, -0.45f, 0});
      Bone(s + "Foot", lowerLeg, {0, -0.42f, 0});
    }
    animator = rider->AddComponent<Animator>();
    animator->AddState("Ride", 1.0f, 0, true);
    // Added once the skeleton is complete; some tests read bones through it before any frame has
    // run.
    pose = rider->AddComponent<HumanoidPose>();
    goals = rider->AddComponent<Goals>();
  }

  // The name matters, as it is how a bone is identified. The local position is set after
  // parenting, so the offset is measured from the parent bone.
  Transform* Bone(const std::string& name, Transform* parent, const Vec3& at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(at);
    return g->transform();
  }
  Vec3 At(HumanBodyBones b) { return pose->Bone(b)->position(); }
  Vec3 World(const Vec3& local) { return rider->transform()->TransformPoint(local); }

  engine::GameObject* rider = nullptr;
  Animator* animator = nullptr;
  HumanoidPose* pose = nullptr;
  Goals* goals = nullptr;
};

TEST_F(HumanoidPoseTest, HandsAndFeetReachGoalsWithinReachAndKeepTheirBones) {
  using B = HumanBodyBones;
  struct Case {
    AvatarIKGoal goal;
    B upper, lower, end;
    Vec3 local;  // goal in the rider's space
  };
  const std::vector<Case> cases = {
      {AvatarIKGoal::LeftHand, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, {-0.2f, 1.3f, 0.4f}},
      {AvatarIKGoal::RightHand,
       B::RightUpperArm,
       B::RightLowerArm,
       B::RightHand,
       {0.25f, 1.2f, 0.3f}},
      {AvatarIKGoal::RightHand,
       B::RightUpperArm,
       B::RightLowerArm,
       B::RightHand,
       {0.4f, 1.55f, 0.0f}},
      {AvatarIKGoal::LeftFoot, B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, {-0.2f, 0.4f, 0.35f}},
      {AvatarIKGoal::RightFoot,
       B::RightUpperLeg,
       B::RightLowerLeg,
       B::RightFoot,
       {0.15f, 0.3f, 0.5f}},
  };
  for (const Case& c : cases) {
    // The segment lengths are measured before the frame and compared afterwards: the solver may
    // turn the bones but not stretch them to reach the goal.
    const float upper = glm::length(At(c.lower) - At(c.upper));
    const float lower = glm::length(At(c.end) - At(c.lower));
    const Vec3 goal = World(c.local);
    // A goal beyond the limb's length could not be met, and the distance check below would then
    // blame the solver for a bad table row.
    ASSERT_LT(glm::length(goal - At(c.upper)), upper + lower) << "the case must be reachable";
    goals->set = [&](Animator& a) {
      a.SetIKPositionWeight(c.goal, 1.0f);
      a.SetIKPosition(c.goal, goal);
    };
    Frames(1);
    EXPECT_LT(glm::length(At(c.end) - goal), 1e-3f) << engine::AvatarIKGoalName(c.goal);
    EXPECT_NEAR(glm::length(At(c.lower) - At(c.upper)), upper, 1e-4f);
    EXPECT_NEAR(glm::length(At(c.end) - At(c.lower)), lower, 1e-4f);
  }
}

TEST_F(HumanoidPoseTest, KneesBendForwardAndElbowsBack) {
  goals->set = [&](Animator& a) {
    a.SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    // Both goals lie closer than the limb's full length, so the joints have to bend: the foot is
    // about 0.61 from the hip with a leg of 0.87, the hand about 0.45 from the shoulder with an
    // arm of 0.55. The end points alone leave the direction of the bend open, so this test checks
    // it separately.
    a.SetIKPosition(AvatarIKGoal::LeftFoot, World({-0.1f, 0.35f, 0.1f}));
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    a.SetIKPosition(AvatarIKGoal::RightHand, World({0.6f, 1.35f, 0.0f}));
  };
  Frames(1);
  const Vec3 forward = rider->transform()->forward();
  const Vec3 knee = At(HumanBodyBones::LeftLowerLeg) - At(HumanBodyBones::LeftUpperLeg);
  const Vec3 elbow = At(HumanBodyBones::RightLowerArm) - At(HumanBodyBones::RightUpperArm);
  EXPECT_GT(glm::dot(knee, forward), 0.1f);
  EXPECT_LT(glm::dot(elbow, forward), -0.05f);
}

TEST_F(HumanoidPoseTest, GoalOutOfReachStretchesTheLimbStraightTowardIt) {
  // Taken before the frame, as the fixed point from which the expected hand position is worked
  // out.
  const Vec3 shoulder = At(HumanBodyBones::LeftUpperArm);
  const float length = pose->LimbLength(AvatarIKGoal::LeftHand);
  EXPECT_NEAR(length, 0.55f, 1e-4f);
  const Vec3 goal = World({-0.5f, 3.0f, 2.0f});
  goals->set = [&](Animator& a) {
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    a.SetIKPosition(AvatarIKGoal::LeftHand, goal);
  };
  Frames(1);
  const Vec3 hand = At(HumanBodyBones::LeftHand), elbow = At(HumanBodyBones::LeftLowerArm);
  // The goal is about 2.5 away from the shoulder, so the hand should stop 0.55 along the line
  // toward it.
  EXPECT_LT(glm::length(hand - (shoulder + glm::normalize(goal - shoulder) * length)), 1e-3f);
  EXPECT_LT(AngleBetween(elbow - shoulder, hand - elbow), 1e-2f) << "the arm is straight";
  EXPECT_NEAR(glm::length(hand - shoulder), length, 1e-3f) << "and no longer than it is";
}

TEST_F(HumanoidPoseTest, WeightBlendsFromTheRestPoseAndNothingAccumulates) {
  Frames(1);
  const Vec3 rest = At(HumanBodyBones::RightHand);
  const Vec3 goal = World({0.3f, 1.2f, 0.4f});
  struct Case {
    float weight;
  };
  // The weights go up and then down again, with three frames each. A blend that started from the
  // previous result instead of the rest pose would miss the 0.25 case or drift between frames. At
  // 0.5 the hand belongs halfway between rest and goal.
  for (Case c : {Case{0.0f}, Case{0.5f}, Case{1.0f}, Case{0.25f}}) {
    goals->set = [&](Animator& a) {
      a.SetIKPositionWeight(AvatarIKGoal::RightHand, c.weight);
      a.SetIKPosition(AvatarIKGoal::RightHand, goal);
    };
    Frames(3);
    EXPECT_LT(glm::length(At(HumanBodyBones::RightHand) - glm::mix(rest, goal, c.weight)), 1e-3f)
        << "weight " << c.weight;
  }
  // Cleared before the next frame also because the last callback refers to the loop's c, which no
  // longer exists.
  goals->set = nullptr;
  Frames(1);
  EXPECT_LT(glm::length(At(HumanBodyBones::RightHand) - rest), 1e-5f) << "no goal: the rest pose";
}

TEST_F(HumanoidPoseTest, HeadTurnsTowardTheLookAtPointByWeightAndClamp) {
  struct Case {
    Vec3 local;  // in the rider's space; the head sits at about (0, 1.7, 0)
    float weight, clamp;
    float wantDegrees;  // how far the head turns
  };
  // The first target is 45 degrees to the side at head height, and half the weight gives 22.5. The
  // third is straight behind, 180 degrees, which a clamp of 0.5 limits to 90. A clamp of 1 allows
  // no turn at all.
  const std::vector<Case> cases = {{{3.0f, 1.7f, 3.0f}, 1.0f, 0.0f, 45.0f},
                                   {{3.0f, 1.7f, 3.0f}, 0.5f, 0.0f, 22.5f},
                                   {{0.0f, 1.7f, -5.0f}, 1.0f, 0.5f, 90.0f},
                                   {{-2.0f, 1.7f, 2.0f}, 1.0f, 1.0f, 0.0f}};
  Frames(1);
  const Vec3 restForward = pose->Bone(HumanBodyBones::Head)->forward();
  for (const Case& c : cases) {
    const Vec3 target = World(c.local);
    goals->set = [&](Animator& a) {
      a.SetLookAtPosition(target);
      a.SetLookAtWeight(c.weight, 0.0f, 1.0f, 0.0f, c.clamp);
    };
    Frames(1);
    Transform* head = pose->Bone(HumanBodyBones::Head);
    const float turned = glm::degrees(AngleBetween(restForward, head->forward()));
    EXPECT_NEAR(turned, c.wantDegrees, 0.5f) << c.weight << " " << c.clamp;
    // Only with full weight and no clamp must the head point exactly at the target. The direction
    // is taken from the head's actual position.
    if (c.weight == 1.0f && c.clamp == 0.0f) {
      EXPECT_LT(AngleBetween(head->forward(), target - head->position()), 1e-3f);
    }
  }
}

TEST_F(HumanoidPoseTest, BoneRotationsAndRotationGoalsAreApplied) {
  const Quat lean = engine::EulerDegrees(20.0f, 10.0f, 0.0f);
  const Quat grip = engine::EulerDegrees(0.0f, 90.0f, 45.0f);
  goals->set = [&](Animator& a) {
    a.SetBoneLocalRotation(HumanBodyBones::Spine, lean);
    a.SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
    a.SetIKRotation(AvatarIKGoal::LeftHand, grip);
  };
  Frames(2);
  const Quat spine = pose->Bone(HumanBodyBones::Spine)->localRotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared;
  // 1 means equal.
  EXPECT_GT(std::abs(glm::dot(spine, lean)), 0.9999f);
  // The hand is compared in world space, unlike the spine: the goal rotation must hold even though
  // the leaning spine carries the arm with it.
  const Quat hand = pose->Bone(HumanBodyBones::LeftHand)->rotation();
  EXPECT_GT(std::abs(glm::dot(hand, grip)), 0.9999f);
  goals->set = nullptr;
  Frames(1);
  EXPECT_GT(std::abs(pose->Bone(HumanBodyBones::Spine)->localRotation().w), 0.9999f)
      << "the spine is back at rest once nobody turns it";
}

TEST_F(HumanoidPoseTest, MissingLimbIsReportedOnceAndTheRestStillPoses) {
  // Removing the lower arm takes its child, the hand, along with it. Bind then has to run again so
  // that the pose works from the bones that are left.
  engine::DestroyImmediate(pose->Bone(HumanBodyBones::LeftLowerArm)->gameObject());
  pose->Bind();
  const Vec3 goal = World({0.3f, 1.2f, 0.4f});
  goals->set = [&](Animator& a) {
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    a.SetIKPosition(AvatarIKGoal::LeftHand, World({-0.3f, 1.2f, 0.4f}));
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    a.SetIKPosition(AvatarIKGoal::RightHand, goal);
  };
  Frames(3);
  // Three frames with a goal for the broken arm must still give a single line naming the bone.
  EXPECT_EQ(std::count_if(errorLines_.begin(), errorLines_.end(),
                          [](const std::string& l) { return l.find("LeftLowerArm") != l.npos; }),
            1);
  EXPECT_LT(glm::length(At(HumanBodyBones::RightHand) - goal), 1e-3f);
}

}  // namespace
