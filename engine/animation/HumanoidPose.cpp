/*
 * Turns an animator's IK frame into bone rotations. ApplyPose binds the bones on first use, puts
 * them back to rest, then layers the bone rotations, the look-at and the limb goals, each step
 * working from the joints as the previous one left them. The limb solver places the middle joint
 * by triangle geometry and swings two bones to match. Binding, rest rotations and the warnings
 * already given are kept in binding_ between poses.
 */
#include "engine/animation/HumanoidPose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-5f;
constexpr float kPi = 3.14159265f;

std::size_t Index(HumanBodyBones bone) { return static_cast<std::size_t>(bone); }

// The shortest turn that takes direction u onto direction v.
Quat FromTo(const Vec3& from, const Vec3& to) {
  const Vec3 u = glm::normalize(from), v = glm::normalize(to);
  const float d = glm::dot(u, v);
  // Nearly equal directions need no turn.
  if (d > 1.0f - 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  // For opposite directions 1 + d is about 0 and the cross product vanishes, so the formula below
  // has no axis. Any axis at right angles to u will do for the half turn; the second try covers u
  // lying along x.
  if (d < -1.0f + 1e-6f) {
    Vec3 axis = glm::cross(Vec3(1.0f, 0.0f, 0.0f), u);
    if (glm::length(axis) < 1e-3f) axis = glm::cross(Vec3(0.0f, 1.0f, 0.0f), u);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  const Vec3 c = glm::cross(u, v);
  // The scalar part 1 + d and the vector part u x v are a quaternion of the right axis and half
  // angle, up to its length, so normalizing is enough and no trigonometry is needed.
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

// Turns a bone in world space so that its child's joint moves from `now` to `want`.
void Swing(Transform& bone, const Vec3& now, const Vec3& want) {
  const Vec3 pivot = bone.position();
  if (glm::length(now - pivot) < kTiny || glm::length(want - pivot) < kTiny) return;
  // The turn is multiplied on the left because it is given in world axes, not in the bone's own.
  bone.SetRotation(FromTo(now - pivot, want - pivot) * bone.rotation());
}

// The part of v at right angles to the unit direction d.
Vec3 Across(const Vec3& v, const Vec3& d) { return v - d * glm::dot(v, d); }

}  // namespace

HumanoidPose::Limb HumanoidPose::LimbOf(AvatarIKGoal goal) {
  using B = HumanBodyBones;
  switch (goal) {
    case AvatarIKGoal::LeftFoot:
      return {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot};
    case AvatarIKGoal::RightFoot:
      return {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot};
    case AvatarIKGoal::LeftHand:
      return {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand};
    case AvatarIKGoal::RightHand:
      return {B::RightUpperArm, B::RightLowerArm, B::RightHand};
  }
  return {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand};
}

// Takes the rest pose from the rotations the bones have at this moment, so calling it while the
// model is posed makes that pose the new rest. Bones not found stay null and are skipped when
// posing.
void HumanoidPose::Bind() {
  binding_.bound = true;
  for (std::size_t i = 0; i < Index(HumanBodyBones::LastBone); ++i) {
    Transform* t = transform()->FindDeep(HumanBodyBoneName(static_cast<HumanBodyBones>(i)));
    binding_.bones[i] = t;
    if (t) binding_.rest[i] = t->localRotation();
  }
}

Transform* HumanoidPose::Bone(HumanBodyBones bone) {
  if (!binding_.bound) Bind();
  if (Index(bone) >= binding_.bones.size()) return nullptr;
  return binding_.bones[Index(bone)].get();
}

float HumanoidPose::LimbLength(AvatarIKGoal goal) {
  const Limb limb = LimbOf(goal);
  Transform *a = Bone(limb.upper), *b = Bone(limb.lower), *c = Bone(limb.end);
  if (!a || !b || !c) return 0.0f;
  return glm::length(b->position() - a->position()) + glm::length(c->position() - b->position());
}

void HumanoidPose::RestorePose() {
  // Only rotations are restored, as posing changes nothing else on the bones.
  for (std::size_t i = 0; i < binding_.bones.size(); ++i)
    if (Transform* t = binding_.bones[i].get()) t->SetLocalRotation(binding_.rest[i]);
}

void HumanoidPose::ApplyPose(const Animator& animator) {
  if (!binding_.bound) Bind();
  RestorePose();
  const AnimatorIKFrame& ik = animator.ikFrame();
  for (const auto& [bone, rotation] : ik.boneLocalRotations)
    if (Transform* t = Bone(bone)) t->SetLocalRotation(rotation);
  const AnimatorLookAtRecord& look = ik.lookAt;
  if (look.positionSet && look.weight > 0.0f)
    LookAt(look.position, look.weight, look.bodyWeight, look.headWeight, look.clampWeight);
  for (int g = 0; g < kAvatarIKGoalCount; ++g) {
    const AnimatorIKGoalRecord& goal = ik.goals[static_cast<std::size_t>(g)];
    const auto id = static_cast<AvatarIKGoal>(g);
    if (goal.positionSet && goal.positionWeight > 0.0f)
      Reach(id, goal.position, goal.positionWeight);
    // The end bone is turned after Reach, since swinging the limb would otherwise carry the hand
    // or foot away from its goal rotation.
    Transform* end = Bone(LimbOf(id).end);
    if (end && goal.rotationSet && goal.rotationWeight > 0.0f)
      end->SetRotation(glm::slerp(end->rotation(), goal.rotation, goal.rotationWeight));
  }
}

void HumanoidPose::LookAt(const Vec3& target, float weight, float bodyWeight, float headWeight,
                          float clampWeight) {
  // A clamp weight of 0 lets the head turn any way, 1 not at all, 0.5 up to a right angle.
  const float limit = kPi * (1.0f - std::clamp(clampWeight, 0.0f, 1.0f));
  auto turn = [&](Transform* bone, float share) {
    if (!bone || share <= 0.0f) return;
    const Vec3 ahead = bone->forward();
    const Vec3 wanted = target - bone->position();
    if (glm::length(wanted) < kTiny) return;
    const Vec3 dir = glm::normalize(wanted);
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(glm::dot(ahead, dir), -1.0f, 1.0f));
    // Also keeps the division by angle below away from zero.
    if (angle < 1e-5f) return;
    // The limit applies before the share. With a clamp weight of 0.5 the limit is 90 degrees, so a
    // target 120 degrees away at share 0.5 allows 45, and the slerp goes 45 / 120 = 0.375 of the
    // full turn.
    const float allowed = std::min(angle, limit) * std::clamp(share, 0.0f, 1.0f);
    const Quat full = FromTo(ahead, dir);
    bone->SetRotation(glm::slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), full, allowed / angle) *
                      bone->rotation());
  };
  // The chest takes its share of the turn first; the head makes up the rest.
  Transform* chest =
      Bone(HumanBodyBones::Chest) ? Bone(HumanBodyBones::Chest) : Bone(HumanBodyBones::Spine);
  turn(chest, weight * bodyWeight * 0.5f);
  turn(Bone(HumanBodyBones::Head), weight * headWeight);
}

void HumanoidPose::Reach(AvatarIKGoal goal, const Vec3& position, float weight) {
  const Limb limb = LimbOf(goal);
  Transform *a = Bone(limb.upper), *b = Bone(limb.lower), *c = Bone(limb.end);
  if (!a || !b || !c) {
    // Reach may run every frame, so a missing bone is reported once per goal.
    auto& warned = binding_.warned[static_cast<std::size_t>(goal)];
    if (!warned)
      LogError("HumanoidPose on '" + gameObject()->name() + "': no '" +
               HumanBodyBoneName(!a ? limb.upper : (!b ? limb.lower : limb.end)) +
               "' below it; the " + AvatarIKGoalName(goal) + " goal is not posed");
    warned = true;
    return;
  }
  const Vec3 pa = a->position(), pb = b->position(), pc = c->position();
  const float upper = glm::length(pb - pa), lower = glm::length(pc - pb);
  if (upper < kTiny || lower < kTiny) return;
  // The weight moves the target point, not the joint angles: at 0.5 the limb reaches for the point
  // midway between where its end is now and the goal.
  const Vec3 target = glm::mix(pc, position, std::clamp(weight, 0.0f, 1.0f));
  const Vec3 toTarget = target - pa;
  const Vec3 dir = glm::length(toTarget) > kTiny ? glm::normalize(toTarget)
                                                 : glm::normalize(pc - pa + Vec3(0, -kTiny, 0));
  // Out of reach, the limb stretches straight toward the goal; too close, it folds up.
  const float reach =
      std::clamp(glm::length(toTarget), std::max(std::abs(upper - lower), kTiny), upper + lower);
  // The middle joint bends the way it bends now, or by the hint when the limb is straight.
  const bool leg = goal == AvatarIKGoal::LeftFoot || goal == AvatarIKGoal::RightFoot;
  Vec3 bend = Across(pb - pa, glm::normalize(pc - pa));
  if (glm::length(bend) < 1e-3f * upper)
    bend = transform()->rotation() * (leg ? kneeHint : elbowHint);
  // The bend must be at right angles to dir, or the middle joint would miss its distance from the
  // upper one. If nothing is left of it, z and then x is tried; dir can't lie along both.
  bend = Across(bend, dir);
  if (glm::length(bend) < kTiny) bend = Across(Vec3(0.0f, 0.0f, 1.0f), dir);
  if (glm::length(bend) < kTiny) bend = Across(Vec3(1.0f, 0.0f, 0.0f), dir);
  bend = glm::normalize(bend);
  // The middle joint on the circle where both bones meet (law of cosines).
  const float along = (upper * upper - lower * lower + reach * reach) / (2.0f * reach);
  // With bones 3 and 4 and a reach of 5, along is (9 - 16 + 25) / 10 = 1.8 and out is sqrt(9 -
  // 3.24) = 2.4. At full stretch the difference is about 0 and may round below it, hence the max.
  const float out = std::sqrt(std::max(0.0f, upper * upper - along * along));
  const Vec3 middle = pa + dir * along + bend * out;
  Swing(*a, pb, middle);
  // Swinging the upper bone has moved the joints below it, so the end position is read again; pc
  // is out of date here.
  Swing(*b, c->position(), pa + dir * reach);
}

}  // namespace engine
