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
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
  // Our forward is +Z; GL looks down -Z, so flip X and Z of the camera frame.
  const Vec3 eye = transform()->position();
  return glm::lookAt(eye, eye + transform()->forward(), transform()->up());
}

}  // namespace engine
