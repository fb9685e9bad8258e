#include "game/autopilot/LandingForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kTwoPi = 6.28318531f;
}  // namespace

int AutopilotCourseMask() {
  using engine::LayerMask;
  return ~(LayerMask::Bit(LayerMask::IgnoreRaycast) | LayerMask::Bit(LayerMask::Motorcycle) |
           LayerMask::Bit(LayerMask::Ragdoll) | LayerMask::Bit(LayerMask::LevelTriggers) |
           LayerMask::Bit(LayerMask::Stunts));
}

float WrapAngle(float a) {
  while (a > kTwoPi * 0.5f) a -= kTwoPi;
  while (a <= -kTwoPi * 0.5f) a += kTwoPi;
  return a;
}

LandingForecast ForecastLanding(const Vec3& position, const Vec3& velocity, const Vec3& gravity,
                                float clearance, int layerMask, float horizon,
                                const LandingLook& look) {
  LandingForecast f;
  constexpr float dt = 0.02f;
  // Looking down from a little above the arc keeps the ray under tube roofs
  // and still catches a surface the arc passes into between two points.
  constexpr float lookFrom = 1.0f;
  for (float t = dt; t <= horizon; t += dt) {
    const Vec3 q = position + velocity * t + gravity * (0.5f * t * t);
    const float drop = std::max(0.0f, -(velocity.y + gravity.y * t) * dt);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(q + Vec3(0.0f, lookFrom, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit,
                                  lookFrom + clearance + drop, layerMask, look.triggers))
      continue;
    f.found = true;
    f.seconds = t;
    f.point = hit.point;
    f.surfacePitch = std::atan2(-hit.normal[look.forwardAxis], hit.normal.y);
    f.deadly = hit.collider && hit.collider->gameObject()->CompareTag("DeathTrigger");
    return f;
  }
  return f;
}

}  // namespace game
