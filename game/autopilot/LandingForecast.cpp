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

namespace {

constexpr float kDt = 0.02f;
// Looking down from a little above the arc keeps the ray under tube roofs
// and still catches a surface the arc passes into between two points.
constexpr float kLookFrom = 1.0f;
// The arc is looked at a stretch of rays at a time: a stretch high above the course
// has nothing near it at all, and none of its rays need be cast. Stretches are looked
// up a few at a time, and each within what its few found.
constexpr int kStretch = 8;
constexpr int kStretchesLookedUpTogether = 3;

struct Ray {
  float t;
  Vec3 from;
  float length;
};

struct Stretch {
  std::array<Ray, kStretch> rays;
  int n = 0;
  Vec3 lo{0.0f}, hi{0.0f};  // the box its rays span
};

struct Arc {
  Vec3 position, velocity, gravity;
  float clearance, horizon;
};

// The stretch of rays from time t on; t moves past it.
void NextStretch(const Arc& arc, float& t, Stretch& s) {
  for (s.n = 0; s.n < kStretch && t <= arc.horizon; ++s.n, t += kDt) {
    const Vec3 q = arc.position + arc.velocity * t + arc.gravity * (0.5f * t * t);
    const float drop = std::max(0.0f, -(arc.velocity.y + arc.gravity.y * t) * kDt);
    const Ray r{t, q + Vec3(0.0f, kLookFrom, 0.0f), kLookFrom + arc.clearance + drop};
    const Vec3 end = r.from + Vec3(0.0f, -1.0f, 0.0f) * r.length;
    s.lo = s.n ? glm::min(s.lo, glm::min(r.from, end)) : glm::min(r.from, end);
    s.hi = s.n ? glm::max(s.hi, glm::max(r.from, end)) : glm::max(r.from, end);
    s.rays[static_cast<std::size_t>(s.n)] = r;
  }
}

// The first of the stretch's rays that finds the course.
bool CastStretch(engine::PhysicsWorld& world, const Stretch& s, int layerMask,
                 const LandingLook& look, LandingForecast& f) {
  for (int i = 0; i < s.n; ++i) {
    const Ray& r = s.rays[static_cast<std::size_t>(i)];
    engine::RaycastHit hit;
    if (!world.Raycast(r.from, Vec3(0.0f, -1.0f, 0.0f), &hit, r.length, layerMask, look.triggers))
      continue;
    f.found = true;
    f.seconds = r.t;
    f.point = hit.point;
    f.surfacePitch = std::atan2(-hit.normal[look.forwardAxis], hit.normal.y);
    f.deadly = hit.collider && hit.collider->gameObject()->CompareTag("DeathTrigger");
    return true;
  }
  return false;
}

}  // namespace

LandingForecast ForecastLanding(const Vec3& position, const Vec3& velocity, const Vec3& gravity,
                                float clearance, int layerMask, float horizon,
                                const LandingLook& look) {
  LandingForecast f;
  engine::PhysicsWorld& world = engine::Engine::Get().GetSystem<engine::PhysicsWorld>();
  const Arc arc{position, velocity, gravity, clearance, horizon};
  std::array<Stretch, kStretchesLookedUpTogether> stretches;
  float t = kDt;
  while (t <= horizon) {
    int count = 0;
    Vec3 lo(0.0f), hi(0.0f);
    for (; count < kStretchesLookedUpTogether && t <= horizon; ++count) {
      Stretch& s = stretches[static_cast<std::size_t>(count)];
      NextStretch(arc, t, s);
      lo = count ? glm::min(lo, s.lo) : s.lo;
      hi = count ? glm::max(hi, s.hi) : s.hi;
    }
    if (!world.FocusRays(lo, hi, layerMask, look.triggers)) continue;
    for (int k = 0; k < count; ++k) {
      const Stretch& s = stretches[static_cast<std::size_t>(k)];
      if (!world.NarrowFocus(s.lo, s.hi, layerMask, look.triggers)) continue;
      if (!CastStretch(world, s, layerMask, look, f)) continue;
      world.EndFocus();
      return f;
    }
    world.EndFocus();
  }
  return f;
}

}  // namespace game
