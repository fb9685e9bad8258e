#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace game {

class BodyTrigger;
class PlayerMove;

// Which anchor set a rider model takes from the vehicle body, and which cry it gives.
enum class characterType { Male = 0, Girl = 1, Kid = 2 };

// A rider model's pose: pins hands, feet and gaze to the chosen vehicle's anchors
// in the IK pass, raises the hands for slides and the finish, and on a crash
// swaps the animated rider for a physics ragdoll.
class IK_Snap_new final : public engine::Behaviour {
  FLUME_COMPONENT(IK_Snap_new)
 public:
  characterType CharacterType = characterType::Male;
  bool useIK = false;
  bool leftHandIK = false;
  bool rightHandIK = false;
  bool LeftLeg = false;
  bool RightLeg = false;
  bool MoveSpine = false;
  float AxisX = 0.0f;
  engine::Ref<engine::GameObject> lookat_transform;
  engine::Ref<engine::GameObject> StratureLeftPoint;
  engine::Ref<engine::GameObject> StratureRightPoint;
  engine::Ref<engine::GameObject> StratureLeftPoint_Leg;
  engine::Ref<engine::GameObject> StratureRightPoint_Leg;
  engine::Vec3 leftHandPos{0.0f};
  engine::Vec3 rightHandPos{0.0f};
  float lefthandIKWeight = 1.0f;
  float righthandIKWeight = 1.0f;
  float leftlegIKWeight = 1.0f;
  float rightlegIKWeight = 1.0f;
  engine::Vec3 leftHandOffset{0.0f};
  engine::Vec3 rightHandOffset{0.0f};
  engine::Ref<engine::GameObject> Spine;
  engine::HumanBodyBones spnie = engine::HumanBodyBones::Spine;
  engine::Quat SpineRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat leftHandRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat rightHandRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 rightHandRotation{0.0f};
  engine::Vec3 leftHandRotation{0.0f};
  engine::Ref<BodyTrigger> bodytrig;
  engine::Ref<engine::GameObject> deadCharac;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> Ragdoll_target;
  float DeadForce = 1500.0f;
  engine::Ref<PlayerMove> pm;

  IK_Snap_new();
  IK_Snap_new(const IK_Snap_new&) = default;

  void hands_In_The_Air();
  void hands_Down();
  void CrashedIk();

  // Animation events of the rider's clips.
  void FlyPose_Deactive();
  void EndAnimationFlyPose();
  void stuntEnd();

  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Routine HandsDownLater();
  engine::Routine StuntEndRoutine();
  void PinHand(engine::AvatarIKGoal goal, const engine::Ref<engine::GameObject>& anchor,
               float weight);
  void PinFoot(engine::AvatarIKGoal goal, const engine::Ref<engine::GameObject>& anchor,
               float weight);
};

}  // namespace game
