/*
 * Checks explosion forces on floating balls. The first test compares speed and direction after one
 * step with values worked out by hand for each force mode; the second gathers bodies with an
 * overlap query, as a blast would, and pushes each by a force chosen from its layer.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

class ExplosionTest : public PhysicsTest {};

// The exploding hazard: power 10, radius 5, upwards modifier 3; bodies on layers 8
// and 9 (the vehicle and the rider) get power x 30, everything else power.
TEST_F(ExplosionTest, ForceFallsOffWithDistanceAndMassMattersPerMode) {
  struct Case {
    const char* what;
    float mass;
    float distance;
    float force;
    ForceMode mode;
    float expectedSpeed;  // after one step
  };
  const float dt = 0.02f;
  // Expected speed is force times (1 - distance / 5), divided by mass where the mode heeds it, and
  // times dt for Force only. The first case gives 300 * 0.8 / 80 * 0.02 = 0.06.
  const Case cases[] = {
      {"heavy bystander, near", 80.0f, 1.0f, 300.0f, ForceMode::Force, 300 * 0.8f / 80 * dt},
      {"heavy bystander, far", 80.0f, 4.0f, 300.0f, ForceMode::Force, 300 * 0.2f / 80 * dt},
      {"light prop, near", 2.0f, 1.0f, 10.0f, ForceMode::Force, 10 * 0.8f / 2 * dt},
      {"light prop, far", 2.0f, 4.0f, 10.0f, ForceMode::Force, 10 * 0.2f / 2 * dt},
      {"heavy, impulse", 80.0f, 1.0f, 300.0f, ForceMode::Impulse, 300 * 0.8f / 80},
      {"light, impulse", 2.0f, 1.0f, 300.0f, ForceMode::Impulse, 300 * 0.8f / 2},
      {"heavy, velocity change", 80.0f, 1.0f, 10.0f, ForceMode::VelocityChange, 10 * 0.8f},
      {"light, velocity change", 2.0f, 1.0f, 10.0f, ForceMode::VelocityChange, 10 * 0.8f},
      {"out of range", 2.0f, 6.0f, 300.0f, ForceMode::Impulse, 0.0f},
  };
  for (const Case& c : cases) {
    engine::Engine::Reset();
    engine_ = &engine::Engine::Get();
    Rigidbody* rb = Body(Ball("body", Vec3(c.distance, 0, 0)), c.mass, false);
    rb->angularDrag = 0.0f;
    Steps(1);
    rb->AddExplosionForce(c.force, Vec3(0.0f), 5.0f, 3.0f, c.mode);
    Steps(1);
    // The fixed part of the tolerance leaves room when the expected speed is zero.
    EXPECT_NEAR(rb->speed(), c.expectedSpeed, c.expectedSpeed * 1e-4f + 1e-6f) << c.what;
    // A body at rest has no direction, and normalizing a zero vector would divide by zero.
    if (c.expectedSpeed == 0.0f) continue;
    // The upwards modifier lowers the centre, so the push points up and away.
    const Vec3 dir = glm::normalize(rb->velocity());
    // With the centre lowered to (0, -3, 0), a ball at distance 4 is pushed along (0.8, 0.6, 0).
    // The falloff still uses the distance to the real centre.
    ExpectNear(dir, glm::normalize(Vec3(c.distance, 3.0f, 0.0f)), 1e-4f, c.what);
  }
}

TEST_F(ExplosionTest, TheBlastFindsBodiesWithOverlapSphereAndPushesThemAway) {
  GameObject* heavy = Ball("bystander", Vec3(2, 0, 0));
  heavy->SetLayer(engine::LayerMask::Motorcycle);
  Rigidbody* heavyBody = Body(heavy, 80.0f, false);
  Rigidbody* light = Body(Ball("chair", Vec3(-2, 0, 0)), 2.0f, false);
  light->isKinematic = true;
  Steps(1);
  const float power = 10.0f, radius = 5.0f;
  for (engine::Collider* c : engine::Physics::OverlapSphere(Vec3(0.0f), radius)) {
    Rigidbody* rb = c->attachedRigidbody();
    if (!rb) continue;
    const int layer = rb->gameObject()->layer();
    const float force = (layer == 8 || layer == 9) ? power * 30.0f : power;
    // Must come before the force, since a kinematic body does not respond to forces.
    rb->isKinematic = false;
    rb->AddExplosionForce(force, Vec3(0.0f), radius, 3.0f);
  }
  // Both balls are 2 units out, so the falloff cancels in the speed ratio: 3.75 / 5 = 0.75.
  Steps(1);
  EXPECT_GT(heavyBody->velocity().x, 0.0f);
  EXPECT_LT(light->velocity().x, 0.0f);
  // 300 on 80 kg against 10 on 2 kg at the same distance.
  EXPECT_NEAR(heavyBody->speed() / light->speed(), (300.0f / 80.0f) / (10.0f / 2.0f), 1e-3f);
}

}  // namespace
}  // namespace physicstest
