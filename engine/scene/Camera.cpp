/*
 * Converts between world space and screen pixels for a perspective camera. Both directions use the
 * same projection and view matrices: points are multiplied through them, and rays come from their
 * inverse. The matrices are rebuilt on each call, so results follow the current transform and
 * screen size.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

// The first enabled camera among the tagged objects wins; callers must handle null.
Camera* Camera::main() {
  for (GameObject* g : Engine::Get().FindGameObjectsWithTag("MainCamera"))
    if (auto* c = g->GetComponent<Camera>(); c && c->IsEnabled()) return c;
  return nullptr;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // NO means depth runs from -1 to 1, which ScreenPointToRay relies on for its near and far
  // points.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
  // The world is left-handed (+X right of +Z forward), so the view is too.
  const Vec3 eye = transform()->position();
  return glm::lookAtLH(eye, eye + transform()->forward(), transform()->up());
}

namespace {
float Aspect() {
  const int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}
}  // namespace

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 clip = ProjectionMatrix(Aspect()) * ViewMatrix() * Vec4(world, 1.0f);
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  const Vec3 ndc = Vec3(clip) / w;
  // z is the distance along the forward axis, the same depth ScreenToWorldPoint expects.
  const float depth = glm::dot(world - transform()->position(), transform()->forward());
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height()), depth};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec3 origin, direction;
  ScreenPointToRay({screen.x, screen.y}, origin, direction);
  // The point at the given depth along the camera's forward axis.
  const float along = glm::dot(direction, transform()->forward());
  // A ray 60 degrees off the axis has `along` 0.5, so reaching depth 10 takes 20 units.
  return origin + direction * (along > 1e-6f ? screen.z / along : screen.z);
}

void Camera::ScreenPointToRay(const Vec2& screen, Vec3& origin, Vec3& direction) const {
  // On a screen 1280 wide, x = 960 becomes 0.5.
  const float x = screen.x / static_cast<float>(std::max(1, Screen::width())) * 2.0f - 1.0f;
  const float y = screen.y / static_cast<float>(std::max(1, Screen::height())) * 2.0f - 1.0f;
  const Mat4 inv = glm::inverse(ProjectionMatrix(Aspect()) * ViewMatrix());
  Vec4 nearP = inv * Vec4(x, y, -1.0f, 1.0f);
  Vec4 farP = inv * Vec4(x, y, 1.0f, 1.0f);
  nearP /= nearP.w;
  farP /= farP.w;
  origin = transform()->position();
  direction = glm::normalize(Vec3(farP) - Vec3(nearP));
}

}  // namespace engine
