#include "game/moto/StuntPoseLook.h"

#include <glm/common.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace game {

engine::Vec3 StuntPoseLook::PoseOf(const std::string& state, float t) {
  const float f = glm::clamp(t, 0.0f, 1.0f);
  if (state == "Stunt1") return {60.0f, 0.0f, 0.0f};       // stretched out over the bars
  if (state == "Stunt2") return {-45.0f, 0.0f, 0.0f};      // thrown back, feet up
  if (state == "Stunt3") return {0.0f, 360.0f * f, 0.0f};  // a full turn on the seat
  if (state == "Fly") return {75.0f, 0.0f, 0.0f};          // flying behind the bars
  return {0.0f, 0.0f, 0.0f};
}

void StuntPoseLook::Start() { seated_ = transform()->localRotation(); }

void StuntPoseLook::LateUpdate() {
  const auto* anim = GetComponent<engine::Animator>();
  if (!anim) return;
  const std::string state = anim->CurrentStateName(0);
  const engine::Vec3 target = PoseOf(state, anim->NormalizedTime(0));
  // A spin follows its clip exactly; other poses ease in and out.
  if (state == "Stunt3") {
    pose_ = target;
  } else {
    // A finished turn is the seated pose again, not a turn to undo.
    if (pose_.y > 180.0f) pose_.y -= 360.0f;
    pose_ = glm::mix(pose_, target, glm::clamp(ease * engine::Time::deltaTime(), 0.0f, 1.0f));
  }
  transform()->SetLocalRotation(seated_ * engine::EulerDegrees(pose_));
}

}  // namespace game
