/*
 * Moves the camera after its target in the physics step: x follows at a fixed offset, y eases
 * towards its goal and z stays as it was. Zoom then adapts the main camera's field of view to the
 * target's speed, but is skipped after a crash.
 */
#include "game/moto/CameraFollow2D.h"

#include <cmath>
#include <glm/common.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "game/moto/Motorcycle_Controller.h"

namespace game {

namespace {

// Interpolation between two angles in degrees along the shorter way round.
float LerpAngle(float a, float b, float t) {
  // From 350 to 10 the remainder is -340, which becomes 20, so t = 0.5 gives 360: the result is
  // not wrapped.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return a + d * glm::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void CameraFollow2D::Start() {
  cam = transform();
  if (engine::Camera* main = engine::Camera::main()) currentfieldofView = main->fieldOfView;
}

void CameraFollow2D::FixedUpdate() {
  engine::Transform* own = cam ? cam.get() : transform();
  if (!target) return;
  const float step = engine::Time::fixedDeltaTime();
  const engine::Vec3 t = target->transform()->position();
  engine::Vec3 p = own->position();
  angle = LerpAngle(p.y, t.y + offsetY, step * YDamping);
  p.y = angle;
  p.x = t.x + offsetX;
  own->SetPosition(p);
  if (Motorcycle_Controller::crash) return;
  Zoom(step);
}

// The target's own body tells how fast it goes, whichever vehicle it is.
void CameraFollow2D::Zoom(float step) {
  const auto* body = target->GetComponent<engine::Rigidbody>();
  // The body may sit on a parent of the target; with none at all the speed counts as 0.
  if (!body) body = target->GetComponentInParent<engine::Rigidbody>();
  currentVelocity = body ? body->speed() : 0.0f;
  engine::Camera* main = engine::Camera::main();
  if (!main) return;
  const float t = glm::clamp(Speed * step, 0.0f, 1.0f);
  if (currentVelocity > kFastSpeed) {
    // Widening is steady, 0.2 degrees a step at t = 0.04, while the return below covers a share of
    // the remaining gap and so slows down.
    if (main->fieldOfView < maxFieldOfView)
      main->fieldOfView = glm::mix(main->fieldOfView, main->fieldOfView + 5.0f, t);
  } else {
    main->fieldOfView = glm::mix(main->fieldOfView, currentfieldofView, t);
  }
}

}  // namespace game
