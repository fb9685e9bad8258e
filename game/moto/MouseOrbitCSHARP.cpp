/*
 * Adds the device's tilt to two stored angles, limits them and writes them as the object's
 * rotation; Target is only a switch, and while it is empty the rotation stays untouched.
 */
#include "game/moto/MouseOrbitCSHARP.h"

#include <glm/common.hpp>

#include "engine/input/Input.h"

namespace game {

float MouseOrbitCSHARP::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return glm::clamp(angle, min, max);
}

void MouseOrbitCSHARP::Awake() {
  const engine::Vec3 e = transform()->eulerAngles();
  x = e.x;
  y = e.y;
}

void MouseOrbitCSHARP::LateUpdate() {
  if (!Target) return;
  const engine::Vec3 a = engine::Input::acceleration();
  // A tilt of 0.5 at speed 250 adds 2.5 degrees per call.
  x += a.x * xSpeed * 0.02f;
  y -= a.y * ySpeed * 0.02f;
  x = ClampAngle(x, xMinLimit, xMaxLimit);
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  transform()->SetRotation(engine::EulerDegrees(y, x, 0.0f));
}

}  // namespace game
