#pragma once

#include <array>

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

class Animator;

// Poses a rider made of primitives from what its animator's IK pass asked for: bone
// local rotations, the head turned toward the look-at point, and arms and legs bent
// with two-bone IK so hands and feet reach their goals (by their weights). The bones
// are objects below this one named after HumanBodyBones ("Hips", "LeftUpperArm", ...),
// each placed at its joint; limb lengths are the distances between the joints. Every
// pose starts from the rest pose the model was built in, so nothing accumulates. It
// only moves Transforms, so it poses the same headless. Put it on the object with
// the Animator; the animation system runs it right after that animator's IK pass.
class HumanoidPose final : public Behaviour {
  FLUME_COMPONENT(HumanoidPose)
 public:
  // Which way knees and elbows bend when the limb is straight in the rest pose, in this
  // object's space: knees forward, elbows back and down.
  Vec3 kneeHint{0.0f, 0.0f, 1.0f};
  Vec3 elbowHint{0.0f, -0.3f, -1.0f};

  // Finds the bones and records the rest pose; the first pose does it by itself. Call it
  // again after the model under this object was rebuilt.
  void Bind();
  void ApplyPose(const Animator& animator);

  // The bone's Transform, or null when the model has no such bone.
  Transform* Bone(HumanBodyBones bone);
  // Upper plus lower length of the limb that ends at the goal, at rest; 0 without the limb.
  float LimbLength(AvatarIKGoal goal);

 private:
  struct Limb {
    HumanBodyBones upper, lower, end;
  };
  static Limb LimbOf(AvatarIKGoal goal);
  void RestorePose();
  void LookAt(const Vec3& target, float weight, float bodyWeight, float headWeight,
              float clampWeight);
  void Reach(AvatarIKGoal goal, const Vec3& position, float weight);

  // Found again by each clone, so a copied rider poses its own bones.
  struct Binding {
    Binding() = default;
    Binding(const Binding&) {}
    Binding& operator=(const Binding&) { return *this; }
    bool bound = false;
    std::array<Ref<Transform>, static_cast<std::size_t>(HumanBodyBones::LastBone)> bones{};
    std::array<Quat, static_cast<std::size_t>(HumanBodyBones::LastBone)> rest{};
    std::array<bool, kAvatarIKGoalCount> warned{};
  };
  Binding binding_;
};

}  // namespace engine
