/*
 * Poses the animated rider in the IK pass and takes it out of the scene on a crash. Per-limb flags
 * choose what is pinned: hands_In_The_Air clears the hand flags so that the clip can move the
 * arms, and hands_Down sets them again after a delay. CrashedIk leaves its ragdoll in deadCharac,
 * where PlayerMove looks for the hips to aim the camera target at.
 */
#include "game/rider/IK_Snap_new.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/IK_Snap1.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"

namespace game {

// The strings must match the event names in the clips, so renaming a method here does not rename
// its event.
IK_Snap_new::IK_Snap_new() {
  // The rider's clips call these by name.
  Expose("FlyPose_Deactive", &IK_Snap_new::FlyPose_Deactive);
  Expose("EndAnimationFlyPose", &IK_Snap_new::EndAnimationFlyPose);
  Expose("stuntEnd", &IK_Snap_new::stuntEnd);
}

void IK_Snap_new::Awake() { anim = GetComponent<engine::Animator>(); }

// With useIK off the clips alone decide the pose. Each limb needs both its flag and its anchor; a
// missing anchor skips that limb only.
void IK_Snap_new::OnAnimatorIK(int) {
  engine::Animator* a = anim.get();
  if (!useIK || !a) return;
  if (MoveSpine) a->SetBoneLocalRotation(spnie, SpineRot);
  if (leftHandIK) PinHand(engine::AvatarIKGoal::LeftHand, StratureLeftPoint, lefthandIKWeight);
  if (rightHandIK) PinHand(engine::AvatarIKGoal::RightHand, StratureRightPoint, righthandIKWeight);
  if (LeftLeg) PinFoot(engine::AvatarIKGoal::LeftFoot, StratureLeftPoint_Leg, leftlegIKWeight);
  if (RightLeg) PinFoot(engine::AvatarIKGoal::RightFoot, StratureRightPoint_Leg, rightlegIKWeight);
  if (lookat_transform) {
    a->SetLookAtPosition(lookat_transform->transform()->position());
    a->SetLookAtWeight(0.35f);
  }
}

// Hands take only the anchor's position and keep the clip's rotation, unlike the feet in PinFoot,
// which take both.
void IK_Snap_new::PinHand(engine::AvatarIKGoal goal, const engine::Ref<engine::GameObject>& anchor,
                          float weight) {
  if (!anchor) return;
  anim->SetIKPositionWeight(goal, weight);
  anim->SetIKPosition(goal, anchor->transform()->position());
}

void IK_Snap_new::PinFoot(engine::AvatarIKGoal goal, const engine::Ref<engine::GameObject>& anchor,
                          float weight) {
  if (!anchor) return;
  anim->SetIKPositionWeight(goal, weight);
  anim->SetIKRotationWeight(goal, weight);
  anim->SetIKPosition(goal, anchor->transform()->position());
  anim->SetIKRotation(goal, anchor->transform()->rotation());
}

void IK_Snap_new::hands_In_The_Air() {
  if (bodytrig) bodytrig->playWohSound();
  if (anim) anim->SetBool("handsAir", true);
  leftHandIK = false;
  rightHandIK = false;
}

// After CrashedIk has switched the object off, this does nothing.
void IK_Snap_new::hands_Down() {
  if (!gameObject()->ActiveInHierarchy()) return;
  StartCoroutine("HandsDownLater", HandsDownLater());
}

// The animator flag and the hand pins change together after two seconds, so the hands are not
// pulled to the anchors while the arms are still meant to be up.
engine::Routine IK_Snap_new::HandsDownLater() {
  co_await engine::WaitForSeconds{2.0f};
  if (anim) anim->SetBool("handsAir", false);
  leftHandIK = true;
  rightHandIK = true;
}

void IK_Snap_new::CrashedIk() {
  engine::Transform* rider = transform();
  // The pose is kept so that the ragdoll can appear exactly where the animated rider was.
  const engine::Vec3 where = rider->position();
  const engine::Quat facing = rider->rotation();
  gameObject()->SetActive(false);
  if (Ragdoll_target) {
    engine::GameObject* doll = engine::Instantiate(Ragdoll_target.get());
    deadCharac = doll;
    if (engine::Transform* hips = doll->transform()->FindDeep("mixamorig:Hips")) {
      // The push is scaled by the frame time: with DeadForce 1500 and a 0.02 s frame it is 30
      // along world Z.
      if (auto* body = hips->gameObject()->GetComponent<engine::Rigidbody>())
        body->AddForce(engine::Vec3(0.0f, 0.0f, 1.0f) * DeadForce * engine::Time::deltaTime());
    }
    doll->transform()->SetParent(nullptr);
    // The ragdoll goes under the rider's grandparent, or to the scene's root if there is none.
    // Position and rotation are set after the parenting, so they hold whatever that parent's own
    // transform is.
    engine::Transform* grand = rider->parent() ? rider->parent()->parent() : nullptr;
    doll->transform()->SetParent(grand);
    doll->transform()->SetPosition(where);
    doll->transform()->SetRotation(facing);
  } else {
    engine::LogError("IK_Snap_new '" + gameObject()->name() +
                     "': no ragdoll template; the rider just vanishes");
  }
  if (GameManager::instance) GameManager::instance->LevelFailed(1.5f);
  SetEnabled(false);
}

void IK_Snap_new::FlyPose_Deactive() {
  if (anim) anim->SetBool("fly", false);
}

void IK_Snap_new::EndAnimationFlyPose() {
  engine::Log("Chalja");
  // This flag is static and belongs to IK_Snap1, so clearing it is seen by all code that reads it,
  // not just by this rider.
  IK_Snap1::inStunt = false;
  if (anim) anim->SetBool("stunts", false);
  useIK = true;
}

void IK_Snap_new::stuntEnd() {
  if (gameObject()->ActiveInHierarchy()) StartCoroutine("stuntEnd", StuntEndRoutine());
}

engine::Routine IK_Snap_new::StuntEndRoutine() { co_await engine::WaitForSeconds{1.0f}; }

}  // namespace game
