#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

// A view into the scene. The renderer draws from the enabled camera with the
// highest depth; Camera::main() is the first enabled camera tagged "MainCamera".
class Camera final : public Behaviour {
  FLUME_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  Vec4 backgroundColor{0.53f, 0.78f, 0.95f, 1.0f};

  static Camera* main();
  // Perspective projection for a viewport of the given aspect (width / height).
  Mat4 ProjectionMatrix(float aspect) const;
  Mat4 ViewMatrix() const;
  // Screen pixels (origin lower-left) and depth (world units in front of the
  // camera) to and from the world, for the current engine::Screen size.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // A ray from the camera through a screen point: origin and unit direction.
  void ScreenPointToRay(const Vec2& screen, Vec3& origin, Vec3& direction) const;
};

}  // namespace engine
