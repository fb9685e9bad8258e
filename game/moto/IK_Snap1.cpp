/*
 * Poses the rider on the motorcycle and puts a ragdoll in the rider's place at a crash. The
 * physics step moves the limb weights, and the animator's IK pass applies them while pinning hands
 * and feet to their anchors. Stunts set the static inStunt flag, which Motorcycle_Controller reads
 * to stop taking input, and the matching end call clears it. Start has to find the motorcycle on
 * the root object first, because a stunt begins only while its rear wheel is off the ground.
 * Motorcycle_Controller calls CrashedIk when it throws the rider off.
 */
#include "game/moto/IK_Snap1.h"

#include <glm/common.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/FollowLookAt.h"
#include "game/rider/PlayerScript.h"

namespace game {

using engine::AvatarIKGoal;
using engine::Vec3;

IK_Snap1::IK_Snap1() {
  // The rider's clips and the touch panel call these by name.
  Expose("PerformStunt", &IK_Snap1::PerformStunt);
  Expose("PerformStunt_2", &IK_Snap1::PerformStunt_2);
  Expose("PerformStunt_3", &IK_Snap1::PerformStunt_3);
  Expose("EndAnimation_Stunt", &IK_Snap1::EndAnimation_Stunt);
  Expose("EndAnimation_Stunt_2", &IK_Snap1::EndAnimation_Stunt_2);
  Expose("EndAnimation_Stunt_3", &IK_Snap1::EndAnimation_Stunt_3);
  Expose("EndAnimationFlyPose", &IK_Snap1::EndAnimationFlyPose);
  Expose("FlyPose_Active", &IK_Snap1::FlyPose_Active);
  Expose("FlyPose_Deactive", &IK_Snap1::FlyPose_Deactive);
  Expose("CrashedIk", &IK_Snap1::CrashedIk);
  Expose("animalCall", &IK_Snap1::animalCall);
}

void IK_Snap1::Start() {
  anim = GetComponent<engine::Animator>();
  engine::Transform* root = transform()->root();
  mc = root->gameObject()->GetComponent<Motorcycle_Controller>();
  if (mc && mc->hips) hipsFromVince = mc->hips->gameObject();
  // The rest position is kept in characTempPos, which is where FlyPose_Deactive sends the rider
  // back to.
  characTempPos = targetPossss = transform()->localPosition();
  // Direct children only, and the first one with a BodyTrigger wins.
  for (engine::Transform* c : transform()->children())
    if (auto* b = c->gameObject()->GetComponent<BodyTrigger>()) {
      bodytrig = b;
      break;
    }
  // The flag is static and outlives the scene, so a level reloaded in mid-stunt would otherwise
  // begin with the controls ignored.
  inStunt = false;
  ps = engine::FindObjectOfType<PlayerScript>();
}

// turnspeed is the share of the remaining gap covered per call, not a fixed amount. Going from 1
// to 0 with 0.05 gives 0.95, then 0.9025, so the change slows down as it nears the end value.
float IK_Snap1::chnageIkWeight(float startval, float endval, float turnspeed) {
  return glm::mix(startval, endval, turnspeed);
}

// Covers a tenth of the remaining distance per call: from 0 towards 1 it passes 0.1, 0.19 and
// 0.271.
Vec3 IK_Snap1::CharacPos(const Vec3& startpos, const Vec3& endpos) {
  return glm::mix(startpos, endpos, 0.1f);
}

// ---------------------------------------------------------------- stunts

bool IK_Snap1::CanStartStunt() const { return !inStunt && mc && mc->inAir; }

void IK_Snap1::StartStunt(const char* parameter) {
  if (!CanStartStunt()) return;
  // With useIK off, OnAnimatorIK returns at once and the stunt clip alone moves the limbs.
  useIK = false;
  if (anim) anim->SetBool(parameter, true);
  inStunt = true;
}

// Takes no account of which stunt is running, so the name passed here must be the one given to
// StartStunt or that animator flag stays set.
void IK_Snap1::EndStunt(const char* parameter) {
  inStunt = false;
  if (anim) anim->SetBool(parameter, false);
  useIK = true;
}

void IK_Snap1::PerformStunt() { StartStunt("stunts"); }
void IK_Snap1::PerformStunt_2() { StartStunt("stunts2"); }
void IK_Snap1::PerformStunt_3() { StartStunt("stunts3"); }
void IK_Snap1::EndAnimation_Stunt() { EndStunt("stunts"); }
void IK_Snap1::EndAnimation_Stunt_2() { EndStunt("stunts2"); }
void IK_Snap1::EndAnimation_Stunt_3() { EndStunt("stunts3"); }

// Unlike the three stunts this leaves useIK alone: the limbs are released gradually, by
// BlendWeights, while flyactive is set.
void IK_Snap1::FlyPose_Active() {
  if (!CanStartStunt()) return;
  if (anim) anim->SetBool("fly", true);
  flyactive = true;
  if (flypos) targetPossss = flypos->transform()->localPosition();
  // A timer left from an earlier glide would clear flyactive before this glide has had its full
  // time.
  StopCoroutine("stuntEnd");
  StartCoroutine("stuntEnd", stuntEnd());
  inStunt = true;
}

// Starts the glide home but leaves inStunt set. Until EndAnimationFlyPose clears it, BlendWeights
// keeps drawing the weights towards 0.
void IK_Snap1::FlyPose_Deactive() {
  if (anim) anim->SetBool("fly", false);
  flyactive = true;
  targetPossss = characTempPos;
  // The glide back gets its own second; the glide out must not cut it short.
  StopCoroutine("stuntEnd");
  StartCoroutine("stuntEnd", stuntEnd());
}

void IK_Snap1::EndAnimationFlyPose() {
  engine::Log("Chalja");
  inStunt = false;
  if (anim) anim->SetBool("stunts", false);
  useIK = true;
}

// Ends the glide by time, not by arrival. After 50 physics steps, for example, about 0.5% of the
// distance would be left, and the rider stays at that point.
engine::Routine IK_Snap1::stuntEnd() {
  co_await engine::WaitForSeconds{kGlideSeconds};
  flyactive = false;
}

// ---------------------------------------------------------------- physics step

void IK_Snap1::FixedUpdate() {
  // Position and weights move only during a glide; outside it FootDownAtStop alone changes a
  // weight.
  if (flyactive) {
    transform()->SetLocalPosition(CharacPos(transform()->localPosition(), targetPossss));
    BlendWeights();
  }
  FootDownAtStop();
  const Motorcycle_Controller* bike = mc.get();
  // Both wheels must be on the ground for a stunt to count as a failed landing; touching down on
  // one wheel does not trigger it.
  if (bike && !bike->inAir && !bike->inAirFrontWheel && inStunt && bodytrig) bodytrig->DeadPlayer();
  UpdateWorkingValues();
}

// Out during a stunt, back in after it; the hands follow the feet back in.
void IK_Snap1::BlendWeights() {
  if (inStunt) {
    rightlegIKWeight = chnageIkWeight(rightlegIKWeight, 0.0f, kWeightStep);
    leftlegIKWeight = chnageIkWeight(leftlegIKWeight, 0.0f, kWeightStep);
    righthandIKWeight = chnageIkWeight(righthandIKWeight, 0.0f, kWeightStep);
    lefthandIKWeight = chnageIkWeight(lefthandIKWeight, 0.0f, kWeightStep);
    return;
  }
  rightlegIKWeight = chnageIkWeight(rightlegIKWeight, 1.0f, kWeightStep);
  leftlegIKWeight = chnageIkWeight(leftlegIKWeight, 1.0f, kWeightStep);
  // Starts from the foot's new weight, not the hand's own. When the foot has just gone from 0 to
  // 0.05, the hand gets 0.0975, one step further along.
  righthandIKWeight = chnageIkWeight(rightlegIKWeight, 1.0f, kWeightStep);
  lefthandIKWeight = chnageIkWeight(leftlegIKWeight, 1.0f, kWeightStep);
}

// At a stop the right foot leaves its footrest to stand on the ground.
void IK_Snap1::FootDownAtStop() {
  const Motorcycle_Controller* bike = mc.get();
  // During a glide BlendWeights owns the foot's weight, so this method must keep out of it.
  if (!bike || bike->inAirFrontWheel || bike->brake || flyactive) return;
  const float v = bike->body ? bike->body->speed() : 0.0f;
  // At exactly 0.5 neither branch applies, and the weight also holds when the bike is slow but
  // accelerating or leaning left. A missing body counts as speed 0.
  if (v < 0.5f && !bike->left && !bike->accelerate)
    rightlegIKWeight = chnageIkWeight(rightlegIKWeight, 0.0f, kWeightStep);
  else if (v > 0.5f && !bike->right)
    rightlegIKWeight = chnageIkWeight(rightlegIKWeight, 1.0f, kWeightStep);
}

void IK_Snap1::UpdateWorkingValues() {
  if (StratureLeftPoint) {
    // The offset is subtracted in world space, while the extra rotation is multiplied on the right
    // and so turns about the anchor's own axes.
    leftHandPos = StratureLeftPoint->transform()->position() - leftHandOffset;
    leftHandRot =
        StratureLeftPoint->transform()->rotation() * engine::EulerDegrees(leftHandRotation);
  }
  if (StratureRightPoint) {
    rightHandPos = StratureRightPoint->transform()->position() - rightHandOffset;
    rightHandRot =
        StratureRightPoint->transform()->rotation() * engine::EulerDegrees(rightHandRotation);
  }
}

// ---------------------------------------------------------------- IK pass

void IK_Snap1::OnAnimatorIK(int) {
  engine::Animator* a = anim.get();
  if (!useIK || !a) return;
  if (MoveSpine) a->SetBoneLocalRotation(spnie, SpineRot);
  if (leftHandIK) Pin(AvatarIKGoal::LeftHand, StratureLeftPoint, lefthandIKWeight);
  if (LeftLeg) Pin(AvatarIKGoal::LeftFoot, StratureLeftPoint_Leg, leftlegIKWeight);
  if (RightLeg) Pin(AvatarIKGoal::RightFoot, StratureRightPoint_Leg, rightlegIKWeight);
  if (rightHandIK) Pin(AvatarIKGoal::RightHand, StratureRightPoint, righthandIKWeight);
  if (lookat_transform) {
    a->SetLookAtPosition(lookat_transform->transform()->position());
    a->SetLookAtWeight(kLookAtWeight);
  }
}

// Uses anim without testing it, so the caller must have done so, as OnAnimatorIK does. Without an
// anchor the goal keeps whatever weight and position it had.
void IK_Snap1::Pin(AvatarIKGoal goal, const engine::Ref<engine::GameObject>& anchor, float weight) {
  if (!anchor) return;
  anim->SetIKPositionWeight(goal, weight);
  anim->SetIKRotationWeight(goal, weight);
  anim->SetIKPosition(goal, anchor->transform()->position());
  anim->SetIKRotation(goal, anchor->transform()->rotation());
}

// ---------------------------------------------------------------- crash

engine::Transform* IK_Snap1::DollHips() const {
  // Null until a crash has made the ragdoll, and also when the skeleton has no bone of this name;
  // callers must test for it.
  return deadCharac ? deadCharac->transform()->FindDeep("mixamorig:Hips") : nullptr;
}

void IK_Snap1::CrashedIk() {
  engine::Transform* rider = transform();
  const Vec3 where = rider->position();
  const engine::Quat facing = rider->rotation();
  engine::Transform* parent = rider->parent();
  engine::Transform* grand = parent ? parent->parent() : nullptr;
  if (hipsFromVince) hipsFromVince->SetActive(false);
  gameObject()->SetActive(false);
  if (Ragdoll_target) {
    // The ragdoll goes under the grandparent, not the rider's own parent, and is then given the
    // world pose read before the rider was switched off.
    engine::GameObject* doll = engine::Instantiate(Ragdoll_target.get(), grand, false);
    doll->transform()->SetPosition(where);
    doll->transform()->SetRotation(facing);
    // CrashCameras in Motorcycle_Controller reads this right after the call, so it must be set
    // before returning.
    deadCharac = doll;
  } else {
    engine::LogError("IK_Snap1 '" + gameObject()->name() +
                     "': no ragdoll template; the rider just vanishes");
  }
  GameManager* gm = GameManager::instance;
  engine::Animator* cam = gm ? gm->bikeVirtualCamAnimator.get() : nullptr;
  // Either camera flag rules the creature out; with no camera animator the shot counts as free.
  const bool shotFree = !cam || (!cam->GetBool("ThirdCam") && !cam->GetBool("farpos"));
  const bool finished = mc && mc->isFinshed;
  // The delayed calls run on something that outlives this disabled pose: the race
  // controller, or else the motorcycle's own controller.
  engine::Behaviour* host = gm ? static_cast<engine::Behaviour*>(gm) : mc.get();
  // alternateCall starts false and flips at each crash, so the creature can come at every second
  // crash at most, the first chance being the second one.
  if (alternateCall && shotFree && deadCharac && Animal_object) {
    // The captured Ref is tested when the delay ends, because the rider may be destroyed in the
    // meantime.
    engine::Ref<IK_Snap1> self = this;
    if (host)
      host->Invoke(
          [self] {
            if (self) self->animalCall();
          },
          kCreatureDelay);
    // With the creature the run fails after 1.4 + 4.5 = 5.9 seconds, otherwise after 1.5.
    if (gm && !finished) gm->LevelFailed(kCreatureDelay + kCreatureFailDelay);
  } else if (gm && !finished) {
    gm->LevelFailed(1.5f);
  }
  alternateCall = !alternateCall;
  if (inStunt) {
    if (engine::Transform* hips = DollHips())
      if (auto* b = hips->gameObject()->GetComponent<engine::Rigidbody>())
        b->AddForce(Vec3(0.0f, -1.0f, 0.0f) * forceDeath * engine::Time::deltaTime(),
                    engine::ForceMode::Impulse);
  }
  // ThrowOff checks IsEnabled before calling CrashedIk, so this stops a second ragdoll for the
  // same rider.
  SetEnabled(false);
}

void IK_Snap1::animalCall() {
  engine::Transform* hips = DollHips();
  // Tested again here because the call comes after a delay, when the ragdoll may be gone.
  if (!Animal_object || !hips) return;
  engine::Transform* parent = transform()->parent();
  engine::Transform* grand = parent ? parent->parent() : nullptr;
  engine::GameObject* creature = engine::Instantiate(Animal_object.get(), grand, false);
  const Vec3 doll = deadCharac->transform()->position();
  // With the ragdoll at x 40 and the rider at height 2, the creature appears at x 55 and height
  // 12, in the ragdoll's depth plane.
  creature->transform()->SetPosition(
      {doll.x + kCreatureAhead, transform()->position().y + kCreatureAbove, doll.z});
  if (auto* follow = creature->GetComponent<FollowLookAt>()) follow->Target = hips->gameObject();
}

}  // namespace game
