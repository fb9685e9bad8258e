#include "game/autopilot/LandingForecast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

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
  engine::PhysicsWorld& world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>();
  constexpr float dt = 0.02f;
  // Looking down from a little above the arc keeps the ray under tube roofs
  // and still catches a surface the arc passes into between two points.
  constexpr float lookFrom = 1.0f;
  // The arc is looked at a stretch of rays at a time: a stretch high above the course
  // has nothing near it at all, and none of its rays need be cast.
  constexpr int kStretch = 8;
  struct Ray {
    float t;
    Vec3 from;
    float length;
  };
  std::array<Ray, kStretch> rays;
  float t = dt;
  while (t <= horizon) {
    int n = 0;
    Vec3 lo(0.0f), hi(0.0f);
    for (; n < kStretch && t <= horizon; ++n, t += dt) {
      const Vec3 q = position + velocity * t + gravity * (0.5f * t * t);
      const float drop = std::max(0.0f, -(velocity.y + gravity.y * t) * dt);
      const Ray r{t, q + Vec3(0.0f, lookFrom, 0.0f), lookFrom + clearance + drop};
      const Vec3 end = r.from + Vec3(0.0f, -1.0f, 0.0f) * r.length;
      lo = n ? glm::min(lo, glm::min(r.from, end)) : glm::min(r.from, end);
      hi = n ? glm::max(hi, glm::max(r.from, end)) : glm::max(r.from, end);
      rays[static_cast<std::size_t>(n)] = r;
    }
    // The stretch's rays are looked up together: what is near it is found once.
    if (!world.FocusRays(lo, hi, layerMask, look.triggers)) continue;
    for (int i = 0; i < n; ++i) {
      const Ray& r = rays[static_cast<std::size_t>(i)];
      engine::RaycastHit hit;
      if (!world.Raycast(r.from, Vec3(0.0f, -1.0f, 0.0f), &hit, r.length, layerMask, look.triggers))
        continue;
      world.EndFocus();
      f.found = true;
      f.seconds = r.t;
      f.point = hit.point;
      f.surfacePitch = std::atan2(-hit.normal[look.forwardAxis], hit.normal.y);
      f.deadly = hit.collider && hit.collider->gameObject()->CompareTag("DeathTrigger");
      return f;
    }
    world.EndFocus();
  }
  return f;
}

}  // namespace game
