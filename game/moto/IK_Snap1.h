#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace game {

class BodyTrigger;
class Motorcycle_Controller;
class PlayerScript;

// The stunt rider's pose: hands, feet and gaze pinned to the motorcycle, three
// air stunts and a fly pose from the touch panel, the limb weights blended out
// during a stunt and back in after it, the right foot put down at a stop, and at
// a crash a ragdoll in the rider's place that fails the run or is fetched by a creature.
class IK_Snap1 final : public engine::Behaviour {
  FLUME_COMPONENT(IK_Snap1)
 public:
  static inline bool inStunt = false;
  static inline bool alternateCall = false;

  // How far a limb weight moves per physics step.
  static constexpr float kWeightStep = 0.05f;
  // The gaze's share of the head's turn.
  static constexpr float kLookAtWeight = 0.35f;
  // How long the glide of the fly pose lasts, and when the creature sets off after a crash.
  static constexpr float kGlideSeconds = 1.0f;
  static constexpr float kCreatureDelay = 1.4f;
  // Where the creature comes from, from the ragdoll (sideways) and the rider (height).
  static constexpr float kCreatureAhead = 15.0f;
  static constexpr float kCreatureAbove = 10.0f;
  // The run ends this long after the creature has set off, once it has the ragdoll.
  static constexpr float kCreatureFailDelay = 4.5f;

  bool useIK = false;
  bool leftHandIK = false, rightHandIK = false, LeftLeg = false, RightLeg = false;
  bool MoveSpine = false;
  float AxisX = 0.0f;
  engine::Ref<engine::GameObject> lookat_transform;
  engine::Ref<engine::GameObject> StratureLeftPoint, StratureRightPoint;
  engine::Ref<engine::GameObject> StratureLeftPoint_Leg, StratureRightPoint_Leg;
  engine::Vec3 leftHandPos{0.0f}, rightHandPos{0.0f};
  float lefthandIKWeight = 1.0f, righthandIKWeight = 1.0f;
  float leftlegIKWeight = 1.0f, rightlegIKWeight = 1.0f;
  engine::Vec3 leftHandOffset{0.0f}, rightHandOffset{0.0f};
  engine::Ref<engine::GameObject> Spine;
  engine::HumanBodyBones spnie = engine::HumanBodyBones::Spine;
  engine::Quat SpineRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat leftHandRot{1.0f, 0.0f, 0.0f, 0.0f}, rightHandRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 rightHandRotation{0.0f}, leftHandRotation{0.0f};
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> Ragdoll_target;
  engine::Ref<engine::GameObject> hipsFromVince;
  engine::Ref<engine::GameObject> flypos;
  engine::Vec3 targetPossss{0.0f};
  engine::Ref<Motorcycle_Controller> mc;
  engine::Vec3 characTempPos{0.0f};
  engine::Ref<BodyTrigger> bodytrig;
  float ForceAfterDead = 30.0f;
  engine::Ref<PlayerScript> ps;
  engine::Ref<engine::GameObject> Animal_object;
  bool flyactive = false;
  float forceDeath = 30.0f;
  engine::Ref<engine::GameObject> deadCharac;

  IK_Snap1();
  IK_Snap1(const IK_Snap1&) = default;

  void PerformStunt();
  void PerformStunt_2();
  void PerformStunt_3();
  void EndAnimation_Stunt();
  void EndAnimation_Stunt_2();
  void EndAnimation_Stunt_3();
  void EndAnimationFlyPose();
  void FlyPose_Active();
  void FlyPose_Deactive();
  engine::Routine stuntEnd();
  void CrashedIk();
  void animalCall();

  static float chnageIkWeight(float startval, float endval, float turnspeed);
  static engine::Vec3 CharacPos(const engine::Vec3& startpos, const engine::Vec3& endpos);

  void Start() override;
  void FixedUpdate() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  bool CanStartStunt() const;
  void StartStunt(const char* parameter);
  void EndStunt(const char* parameter);
  void BlendWeights();
  void FootDownAtStop();
  void UpdateWorkingValues();
  void Pin(engine::AvatarIKGoal goal, const engine::Ref<engine::GameObject>& anchor, float weight);
  engine::Transform* DollHips() const;
};

}  // namespace game
