/*
 * Checks how a rig picks one of its shots from animator bools and how the real camera is moved to
 * it. SetUp builds the camera, target, animator and three shots; AttachTarget gives the rig its
 * target, and Frames then lets the active shot place the camera. Expected positions are the target
 * plus the shot's offset: {0, 1, 50} + {0, 2, -6} = {0, 3, 44} for ground. Shots without a target
 * of their own use the rig's.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/fx/StateDrivenCamera.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/scene/Camera.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::Camera;
using engine::CameraShot;
using engine::GameObject;
using engine::StateDrivenCamera;
using engine::Vec3;
using engine::VirtualCamera;

void ExpectNear(const Vec3& got, const Vec3& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// The race camera set-up: a real camera, the vehicle's camera target and a rig
// whose shots the camera animator's bools choose.
class StateDrivenCameraTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because Shot creates its objects through engine_.
    EngineTest::SetUp();
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camera = camObj->AddComponent<Camera>();
    target = GameObject::Create("cameraTarget")->transform();
    target->SetPosition({0, 1, 50});

    GameObject* rigObj = GameObject::Create("StateDrivenCamera");
    animator = rigObj->AddComponent<Animator>();
    for (const char* p : {"InAir", "splineCam", "Crash", "ThirdCam", "farpos", "Water"})
      animator->AddBool(p);
    rig = rigObj->AddComponent<StateDrivenCamera>();
    ground = Shot(rigObj, "ground", {0, 2, -6}, 60.0f);
    air = Shot(rigObj, "air", {0, 6, -12}, 70.0f);
    crash = Shot(rigObj, "crash", {4, 3, 0}, 50.0f);
    // Entries are tried in the order added, so Crash beats InAir when both bools are set; ground
    // is used when neither is.
    rig->AddEntry("Crash", crash);
    rig->AddEntry("InAir", air);
    rig->defaultCamera = ground;
  }
  VirtualCamera* Shot(GameObject* rigObj, const char* name, Vec3 offset, float fov) {
    GameObject* go = engine_->CreateObject(name, rigObj->transform());
    auto* v = go->AddComponent<VirtualCamera>();
    v->followOffset = offset;
    // World binding and no damping put the camera exactly at target plus offset after one frame,
    // so tests can compare fixed positions.
    v->binding = engine::FollowBinding::World;
    v->damping = 0.0f;
    v->fieldOfView = fov;
    return v;
  }
  // What the vehicle does when it first runs: a frame later, hand the live shot its target.
  void AttachTarget() {
    CameraShot* active = CameraShot::Active();
    // A failed ASSERT leaves only this helper, and the calling test goes on; here it keeps a null
    // or different shot from being written to.
    ASSERT_EQ(active, rig);
    active->follow = target;
    active->lookAt = target;
  }
  Vec3 CameraPos() const { return camera->transform()->position(); }

  Camera* camera = nullptr;
  engine::Transform* target = nullptr;
  Animator* animator = nullptr;
  StateDrivenCamera* rig = nullptr;
  VirtualCamera *ground = nullptr, *air = nullptr, *crash = nullptr;
};

TEST_F(StateDrivenCameraTest, FollowsAndLooksAtTheTargetItIsGiven) {
  AttachTarget();
  Frames(1);
  ExpectNear(CameraPos(), {0, 3, 44});
  const Vec3 toTarget = glm::normalize(target->position() - CameraPos());
  ExpectNear(camera->transform()->forward(), toTarget);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  target->SetPosition({0, 1, 80});
  Frames(1);
  ExpectNear(CameraPos(), {0, 3, 74});
}

TEST_F(StateDrivenCameraTest, NobodyWatchingLeavesTheCameraWhereItIs) {
  AttachTarget();
  Frames(1);
  engine_->SetWatched(false);
  target->SetPosition({0, 1, 80});
  Frames(3);
  ExpectNear(CameraPos(), {0, 3, 44});
  engine_->SetWatched(true);
  // One watched frame is enough to catch up with the move: 80 - 6 = 74.
  Frames(1);
  ExpectNear(CameraPos(), {0, 3, 74});
}

TEST_F(StateDrivenCameraTest, AnimatorBoolsChooseTheShotFirstEntryWins) {
  struct Case {
    bool inAir, crashed;
    VirtualCamera* want;
  };
  const std::vector<Case> cases = {
      {false, false, ground},
      {true, false, air},
      {false, true, crash},
      {true, true, crash},
  };
  for (const Case& c : cases) {
    animator->SetBool("InAir", c.inAir);
    animator->SetBool("Crash", c.crashed);
    // No frame runs after SetBool, so LiveCamera has to answer from the current bools.
    EXPECT_EQ(rig->LiveCamera(), c.want) << c.inAir << " " << c.crashed;
  }
}

TEST_F(StateDrivenCameraTest, AChangeOfShotBlends) {
  AttachTarget();
  Frames(1);
  animator->SetBool("InAir", true);
  Frames(30);  // half of the 0.5 s blend: the smooth curve is at one half
  EXPECT_TRUE(rig->IsBlending());
  // Halfway from ground {0, 3, 44} to air {0, 7, 38}; the field of view is likewise midway between
  // 60 and 70.
  ExpectNear(CameraPos(), {0, 5, 41});
  EXPECT_NEAR(camera->fieldOfView, 65.0f, 1e-3f);
  Frames(30);
  EXPECT_FALSE(rig->IsBlending());
  ExpectNear(CameraPos(), {0, 7, 38});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
}

TEST_F(StateDrivenCameraTest, ZeroBlendTimeCuts) {
  rig->blendTime = 0.0f;
  AttachTarget();
  Frames(1);
  animator->SetBool("Crash", true);
  Frames(1);
  ExpectNear(CameraPos(), {4, 4, 50});
}

TEST_F(StateDrivenCameraTest, AShotsOwnTargetBeatsTheRigs) {
  GameObject* ragdollHips = GameObject::Create("mixamorig:Hips");
  ragdollHips->transform()->SetPosition({10, 0, 60});
  crash->follow = ragdollHips->transform();
  rig->blendTime = 0.0f;
  AttachTarget();
  animator->SetBool("Crash", true);
  Frames(1);
  // Position comes from the hips, {10, 0, 60} + {4, 3, 0}, while the aim still uses the rig's
  // lookAt, since the shot sets only follow.
  ExpectNear(CameraPos(), {14, 3, 60});
  ExpectNear(camera->transform()->forward(), glm::normalize(Vec3(0, 1, 50) - Vec3(14, 3, 60)));
}

TEST_F(StateDrivenCameraTest, DampingCatchesUpOverItsTime) {
  ground->damping = 0.5f;
  AttachTarget();
  Frames(1);  // the first step snaps into place
  target->SetPosition({0, 1, 60});
  Frames(1);
  EXPECT_GT(CameraPos().z, 44.0f);
  EXPECT_LT(CameraPos().z, 45.0f);
  Frames(59);
  // The goal is 60 - 6 = 54. After 60 frames, 0.5 s, about 1% of the 10-unit gap may be left,
  // hence the 0.11 tolerance.
  EXPECT_NEAR(CameraPos().z, 54.0f, 0.11f);
}

TEST_F(StateDrivenCameraTest, ClearedTargetsLeaveTheCameraWhereItWas) {
  AttachTarget();
  Frames(1);
  rig->follow = nullptr;
  rig->lookAt = nullptr;
  target->SetPosition({0, 1, 90});
  Frames(3);
  ExpectNear(CameraPos(), {0, 3, 44});
}

TEST_F(StateDrivenCameraTest, DestroyedTargetReadsAsNone) {
  AttachTarget();
  Frames(1);
  engine::Destroy(target->gameObject());
  Frames(2);
  ExpectNear(CameraPos(), {0, 3, 44});
  // The rig's reference turns empty when its target is destroyed. The fixture's raw target pointer
  // does not, so nothing may use it from here on.
  EXPECT_FALSE(rig->follow);
}

TEST_F(StateDrivenCameraTest, HigherPriorityShotTakesTheCamera) {
  GameObject* menu = GameObject::Create("menuCam");
  menu->transform()->SetPosition({-5, 5, -5});
  auto* v = menu->AddComponent<VirtualCamera>();
  v->priority = 20;
  v->fieldOfView = 40.0f;
  EXPECT_EQ(CameraShot::Active(), v);
  Frames(1);
  // The new shot has no target, so it films from its own transform, and it takes over within one
  // frame.
  ExpectNear(CameraPos(), {-5, 5, -5});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
  v->SetEnabled(false);
  EXPECT_EQ(CameraShot::Active(), rig);
}

TEST_F(StateDrivenCameraTest, TimeScaleZeroHoldsTheBlendUnlessIgnored) {
  AttachTarget();
  Frames(1);
  engine::Time::SetTimeScale(0.0f);
  animator->SetBool("InAir", true);
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  Frames(60);
  EXPECT_TRUE(rig->IsBlending());
  // Scaled time stands still, so the blend has begun but not moved; with ignoreTimeScale the next
  // 60 frames cover its 0.5 s.
  EXPECT_FLOAT_EQ(rig->BlendProgress(), 0.0f);
  rig->ignoreTimeScale = true;
  Frames(60);
  EXPECT_FALSE(rig->IsBlending());
}

TEST_F(StateDrivenCameraTest, WithoutAnyLiveShotTheCameraStaysPut) {
  rig->defaultCamera = nullptr;
  ground->SetEnabled(false);  // a camera no rig owns would be a shot of its own
  camera->transform()->SetPosition({1, 1, 1});
  Frames(2);
  ExpectNear(CameraPos(), {1, 1, 1});
}

TEST_F(StateDrivenCameraTest, TargetYawBindingTurnsTheOffsetWithTheHeading) {
  ground->binding = engine::FollowBinding::TargetYaw;
  target->SetEulerAngles({30, 90, 0});  // pitched nose and heading +X
  AttachTarget();
  Frames(1);
  // Only the yaw of 90 turns the offset: 6 behind becomes -6 on x, and the height stays 1 + 2 = 3
  // despite the pitch.
  ExpectNear(CameraPos(), {-6, 3, 50});
}

}  // namespace
