/*
 * Moves a camera's own transform towards its follow and look-at targets. Step places the camera
 * first and then turns it from the new position, easing both through DampFactor unless a snap is
 * pending. The transform itself holds the pose between steps, so moving it from elsewhere changes
 * where the next step starts.
 */
#include "engine/fx/VirtualCamera.h"

#include <cmath>

namespace engine {

namespace {
// exp(-4.6) is about 1%: after `damping` seconds the camera has caught up.
constexpr float kCatchUp = 4.6f;

// Exponential decay makes the catch-up independent of how time is cut into frames: with damping
// 0.3, a step of 0.1 s covers about 78% of the gap.
float DampFactor(float dt, float damping) {
  if (damping <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-kCatchUp * std::max(0.0f, dt) / damping);
}

// `dir` must not be zero. Near vertical, Y would be parallel to the view direction and give no
// usable right axis, so Z serves as up.
Quat Facing(const Vec3& dir) {
  const Vec3 f = glm::normalize(dir);
  const Vec3 up = std::abs(f.y) > 0.9999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  return glm::quatLookAtLH(f, up);
}
}  // namespace

Vec3 VirtualCamera::DesiredPosition(const Transform* target) const {
  const Vec3 at = target->position();
  switch (binding) {
    case FollowBinding::World:
      return at + followOffset;
    case FollowBinding::TargetLocal:
      return at + target->rotation() * followOffset;
    case FollowBinding::TargetYaw: {
      const Vec3 f = target->forward();
      // Pointing straight up or down the heading is undefined: keep the world axes.
      if (f.x * f.x + f.z * f.z < 1e-8f) return at + followOffset;
      // Yaw is measured from +Z: a target facing +X gives 90 degrees.
      const float yaw = std::atan2(f.x, f.z);
      return at + glm::angleAxis(yaw, Vec3(0, 1, 0)) * followOffset;
    }
  }
  return at + followOffset;
}

CameraPose VirtualCamera::Step(float dt, const CameraShot* inherited) {
  // The camera's own targets win; those of the inherited shot only fill the gaps.
  Transform* f = follow ? follow.get() : (inherited ? inherited->follow.get() : nullptr);
  Transform* l = lookAt ? lookAt.get() : (inherited ? inherited->lookAt.get() : nullptr);
  Transform* self = transform();
  Vec3 position = self->position();
  Quat rotation = self->rotation();
  if (f) {
    const Vec3 desired = DesiredPosition(f);
    position += (desired - position) * (snap_.on ? 1.0f : DampFactor(dt, damping));
  }
  if (l) {
    const Vec3 dir = l->position() + lookAtOffset - position;
    if (glm::length(dir) > 1e-6f) {
      const Quat desired = Facing(dir);
      rotation = glm::slerp(rotation, desired, snap_.on ? 1.0f : DampFactor(dt, lookAtDamping));
    }
  }
  self->SetPositionAndRotation(position, rotation);
  snap_.on = false;
  return Pose();
}

CameraPose VirtualCamera::Pose() const {
  return {transform()->position(), transform()->rotation(), fieldOfView};
}

}  // namespace engine
