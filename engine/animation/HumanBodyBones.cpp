/*
 * Turns IK goal and bone ids into names by using the enum value as an index into a table, with a
 * fallback text for values out of range.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace engine {

std::string AvatarIKGoalName(AvatarIKGoal goal) {
  constexpr std::array<const char*, kAvatarIKGoalCount> names = {"LeftFoot", "RightFoot",
                                                                 "LeftHand", "RightHand"};
  const int i = static_cast<int>(goal);
  return (i >= 0 && i < kAvatarIKGoalCount) ? names[static_cast<std::size_t>(i)] : "?";
}

std::string HumanBodyBoneName(HumanBodyBones bone) {
  // Entries must stay in enum order. HumanoidPose::Bind searches for objects by these exact names,
  // so changing one here stops that bone from being found in existing models.
  constexpr std::array<const char*, static_cast<std::size_t>(HumanBodyBones::LastBone)> names = {
      "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg",  "RightLowerLeg",
      "LeftFoot",      "RightFoot",    "Spine",         "Chest",         "UpperChest",
      "Neck",          "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm",
      "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",
      "LeftToes",      "RightToes",    "LeftEye",       "RightEye",      "Jaw"};
  // LastBone is a count, not a bone, so it has no entry and takes the fallback.
  const int i = static_cast<int>(bone);
  return (i >= 0 && i < static_cast<int>(HumanBodyBones::LastBone))
             ? names[static_cast<std::size_t>(i)]
             : "LastBone";
}

}  // namespace engine
