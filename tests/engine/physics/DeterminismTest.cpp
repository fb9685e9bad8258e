/*
 * Runs the same busy scene twice, each time on a freshly reset engine, and requires the final
 * poses and velocities to match bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Rigidbody;

class DeterminismTest : public PhysicsTest {
 protected:
  // A pile of mixed shapes dropped on a floor, pushed about on the way; returns
  // every pose and velocity at the end.
  std::vector<float> Run() {
    engine::Engine::Reset();
    // The reset replaces the state the fixture was using, so its pointer is fetched again before
    // anything is built.
    engine_ = &engine::Engine::Get();
    Floor();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
      // Spreads the bodies over a small grid and upwards: i = 5 gives (-0.3, 4, 1).
      const Vec3 p(float(i % 4) * 0.7f - 1.0f, 1.0f + float(i) * 0.6f, float(i % 3) * 0.5f);
      GameObject* g = (i % 3 == 0) ? Ball("b", p, 0.3f) : Box("b", p, Vec3(0.5f, 0.4f, 0.6f));
      // By i % 3 the shapes are a ball, a box, and a box with a capsule on the same body.
      if (i % 3 == 2) g->AddComponent<engine::CapsuleCollider>()->center = Vec3(0, 0.3f, 0);
      g->transform()->SetRotation(engine::EulerDegrees(float(i) * 13.0f, float(i) * 7.0f, 0));
      bodies.push_back(Body(g, 1.0f + float(i % 5)));
    }
    bodies[0]->allowSleep = false;
    for (int step = 0; step < 200; ++step) {
      // Pushes bodies 0 to 9 in turn, at steps 0, 20 and so on up to 180.
      if (step % 20 == 0)
        bodies[static_cast<std::size_t>(step / 20)]->AddForce(Vec3(3, 4, 1),
                                                              engine::ForceMode::Impulse);
      Steps(1);
    }
    std::vector<float> out;
    for (Rigidbody* rb : bodies) {
      for (float v : {rb->position().x, rb->position().y, rb->position().z, rb->rotation().x,
                      rb->rotation().y, rb->rotation().z, rb->rotation().w, rb->velocity().x,
                      rb->velocity().y, rb->velocity().z})
        out.push_back(v);
    }
    return out;
  }
};

TEST_F(DeterminismTest, TwoIdenticalRunsGiveBitIdenticalResults) {
  const std::vector<float> first = Run();
  const std::vector<float> second = Run();
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes, so even a zero with another sign fails.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And the pile did move.
  EXPECT_NE(first[1], 1.0f);
}

}  // namespace
}  // namespace physicstest
