/*
 * Checks how a seated rider feeds its animator's IK goals, raises and lowers its hands, gives way
 * to a ragdoll and answers animation events. MakeSeated wires the rider to anchors on a vehicle
 * root, and a frame must then run before the animator's ikFrame holds anything to compare. Later
 * checks call the rider's methods directly and step frames where time matters, at 120 to the
 * second.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/IK_Snap_new.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::AvatarIKGoal;
using engine::GameObject;
using engine::Vec3;

class IK_Snap_newTest : public testsupport::EngineTest {
 protected:
  // A rider seated on a vehicle root (its grandparent) with anchors to reach for.
  game::IK_Snap_new* MakeSeated() {
    root_ = engine_->CreateObject("Vehicle");
    // Off the origin, so an anchor's local and world positions differ and a goal filled with the
    // wrong one fails the comparison.
    root_->transform()->SetPosition({1.0f, 2.0f, 30.0f});
    GameObject* riders = engine_->CreateObject("Riders", root_->transform());
    game::IK_Snap_new* r = ridertest::MakeRider(riders->transform(), "Rider", 0);
    r->transform()->SetLocalPosition({0.0f, 0.4f, -0.3f});
    r->transform()->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    auto anchor = [&](const char* name, const Vec3& at) {
      GameObject* g = engine_->CreateObject(name, root_->transform());
      g->transform()->SetLocalPosition(at);
      // A roll of 15 degrees keeps the anchors' rotation from being the identity, so a foot goal
      // that was never given a rotation cannot match by accident.
      g->transform()->SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
      return g;
    };
    r->StratureLeftPoint = anchor("L", {-0.35f, 0.9f, 0.6f});
    r->StratureRightPoint = anchor("R", {0.35f, 0.9f, 0.6f});
    r->StratureLeftPoint_Leg = anchor("LF", {-0.3f, 0.2f, 0.2f});
    r->StratureRightPoint_Leg = anchor("RF", {0.3f, 0.2f, 0.2f});
    r->lookat_transform = anchor("Look", {0.0f, 1.3f, 5.0f});
    // A weight other than 1 shows that the rider's own value reaches the goal.
    r->lefthandIKWeight = 0.8f;
    r->MoveSpine = true;
    r->SpineRot = engine::EulerDegrees(12.0f, 0.0f, 0.0f);
    return r;
  }
  GameObject* root_ = nullptr;
};

TEST_F(IK_Snap_newTest, PinsHandsFeetAndGazeToTheAnchors) {
  game::IK_Snap_new* r = MakeSeated();
  Frames(1);
  const engine::Animator& a = *r->anim;
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), r->StratureLeftPoint->transform()->position());
  EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.8f);
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::RightHand),
            r->StratureRightPoint->transform()->position());
  // Hands are pinned by position alone, while the feet below take the anchor's rotation as well.
  EXPECT_FALSE(a.ikFrame().goals[static_cast<int>(AvatarIKGoal::LeftHand)].rotationSet);
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftFoot),
            r->StratureLeftPoint_Leg->transform()->position());
  EXPECT_EQ(a.GetIKRotation(AvatarIKGoal::RightFoot),
            r->StratureRightPoint_Leg->transform()->rotation());
  EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarIKGoal::RightFoot), 1.0f);
  EXPECT_EQ(a.ikFrame().lookAt.position, r->lookat_transform->transform()->position());
  EXPECT_FLOAT_EQ(a.ikFrame().lookAt.weight, 0.35f);
  EXPECT_EQ(a.ikFrame().boneLocalRotations.at(engine::HumanBodyBones::Spine), r->SpineRot);
}

TEST_F(IK_Snap_newTest, WithoutIKTheRiderIsUnpinned) {
  game::IK_Snap_new* r = MakeSeated();
  // Turned off before the first frame, so no earlier IK pass can have filled the goals.
  r->useIK = false;
  Frames(1);
  for (const auto& g : r->anim->ikFrame().goals) EXPECT_FALSE(g.positionSet);
  EXPECT_FALSE(r->anim->ikFrame().lookAt.positionSet);
}

TEST_F(IK_Snap_newTest, HandsGoUpAtOnceAndComeDownTwoSecondsAfterTheSlide) {
  game::IK_Snap_new* r = MakeSeated();
  // The cheer is played through the sensor's stuntSoundSC, so raising the hands with sound needs
  // bodytrig set.
  r->bodytrig = ridertest::MakeSensor(root_->transform());
  Frames(1);
  r->hands_In_The_Air();
  EXPECT_TRUE(r->anim->GetBool("handsAir"));
  EXPECT_FALSE(r->leftHandIK);
  EXPECT_FALSE(r->rightHandIK);
  EXPECT_TRUE(r->bodytrig->stuntSoundSC->isPlaying());
  // A second raise while the cheer plays does not restart it.
  Frames(24);
  // About 0.2 s into the cheer; a restart would throw the play position back to zero, below this
  // value.
  const float cheerAt = r->bodytrig->stuntSoundSC->time();
  r->hands_In_The_Air();
  EXPECT_GE(r->bodytrig->stuntSoundSC->time(), cheerAt);
  // The hand flags are already off, but the animator's goals change only when the next frame's IK
  // pass runs.
  Frames(1);
  EXPECT_FALSE(r->anim->ikFrame().goals[static_cast<int>(AvatarIKGoal::LeftHand)].positionSet);
  r->hands_Down();  // a slide shorter than two seconds ends here
  // 228 frames are 1.9 s, just short of the two-second delay, so the hands must still be up. The
  // 24 frames further down bring it to 2.1 s, and by then they must be down with both hands pinned
  // again.
  Frames(120 * 2 - 12);
  EXPECT_TRUE(r->anim->GetBool("handsAir"));
  EXPECT_FALSE(r->leftHandIK);
  Frames(24);
  EXPECT_FALSE(r->anim->GetBool("handsAir"));
  EXPECT_TRUE(r->leftHandIK);
  EXPECT_TRUE(r->rightHandIK);
}

TEST_F(IK_Snap_newTest, TheRagdollTakesTheRidersPlaceAndOnePushForward) {
  // The crash starts the race controller's failure routine, so this scene needs a game manager.
  GameObject* holder = engine_->CreateObject("GameManager");
  auto* gm = holder->AddComponent<game::GameManager>();
  gm->generateTrackAtStart = false;
  game::IK_Snap_new* r = MakeSeated();
  Frames(1);
  // Taken in world space before the crash, because the ragdoll hangs from the vehicle root and not
  // from the rider's own parent; local values would not compare.
  const Vec3 where = r->transform()->position();
  const engine::Quat facing = r->transform()->rotation();
  r->CrashedIk();
  ASSERT_TRUE(r->deadCharac);
  GameObject* doll = r->deadCharac.get();
  EXPECT_FALSE(r->gameObject()->ActiveSelf());
  EXPECT_FALSE(r->IsEnabled());
  EXPECT_EQ(doll->transform()->parent(), root_->transform());
  EXPECT_LT(glm::distance(doll->transform()->position(), where), 1e-5f);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_GT(std::abs(glm::dot(doll->transform()->rotation(), facing)), 1.0f - 1e-5f);
  auto* hips = doll->transform()
                   ->FindDeep("mixamorig:Hips")
                   ->gameObject()
                   ->GetComponent<engine::Rigidbody>();
  // No frame has run since CrashedIk, so the push is still waiting in the body's state: 1500 times
  // a frame of 1/120 s, or 12.5. It lies along world Z, not along the rider's forward, which the
  // 10 degree pitch would give a y part.
  EXPECT_NEAR(hips->state().force.z, 1500.0f / 120.0f, 1e-3f);
  EXPECT_FLOAT_EQ(hips->state().force.x, 0.0f);
  EXPECT_FLOAT_EQ(hips->state().force.y, 0.0f);
  // The race controller's failure routine runs.
  EXPECT_TRUE(engine_->HasRoutine(gm, "Failed"));
}

TEST_F(IK_Snap_newTest, AnimationEventsFlipTheirParameters) {
  game::IK_Snap_new* r = MakeSeated();
  Frames(1);
  r->anim->SetBool("fly", true);
  r->anim->SetBool("stunts", true);
  r->useIK = false;
  // The handlers are reached by name, so renaming one of these methods breaks the event without a
  // compile error.
  EXPECT_TRUE(r->SendMessage("FlyPose_Deactive"));
  EXPECT_FALSE(r->anim->GetBool("fly"));
  EXPECT_TRUE(r->SendMessage("EndAnimationFlyPose"));
  EXPECT_FALSE(r->anim->GetBool("stunts"));
  EXPECT_TRUE(r->useIK);
  EXPECT_TRUE(Logged("Chalja"));
  // Checked for being received; no effect is asserted.
  EXPECT_TRUE(r->SendMessage("stuntEnd"));
}

}  // namespace
