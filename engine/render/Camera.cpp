#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine {

Camera* Camera::main() {
  for (GameObject* g : Engine::Get().FindGameObjectsWithTag("MainCamera"))
    if (auto* c = g->GetComponent<Camera>(); c && c->IsEnabled()) return c;
  return nullptr;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
  // The world is left-handed (+X right of +Z forward), so the view is too.
  const Vec3 eye = transform()->position();
  return glm::lookAtLH(eye, eye + transform()->forward(), transform()->up());
}

}  // namespace engine
