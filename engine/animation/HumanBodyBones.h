#pragma once

#include <string>

namespace engine {

// The four IK goals of a humanoid.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
constexpr int kAvatarIKGoalCount = 4;

// Bones of a humanoid rig that game code can turn by id.
enum class HumanBodyBones {
  Hips,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftToes,
  RightToes,
  LeftEye,
  RightEye,
  Jaw,
  LastBone
};

std::string AvatarIKGoalName(AvatarIKGoal goal);
std::string HumanBodyBoneName(HumanBodyBones bone);

}  // namespace engine
