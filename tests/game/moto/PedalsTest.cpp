/*
 * Tests the pedals: first the speed readout on plain numbers, then a ridden bike whose pedals turn
 * with the throttle and whose animator receives the throttle and lean values.
 */
#include "game/moto/Pedals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/Motorcycle_Controller.h"
#include "tests/support/MotoScene.h"

namespace {

TEST(PedalsSpeed, TheRearWheelsSpeedReadsInKilometresAnHourToOneDecimal) {
  struct Case {
    float unitsPerSecond;
    float kmh;
  };
  // The factor is 3.6 and the result is rounded to one decimal: 0.3 gives 1.08, read as 1.1, and
  // 1.01 gives 3.636, read as 3.6.
  for (const Case c : {Case{2.5f, 9.0f}, Case{0.0f, 0.0f}, Case{10.0f, 36.0f}, Case{0.3f, 1.1f},
                       Case{1.01f, 3.6f}}) {
    EXPECT_NEAR(game::Pedals::KmhOf(c.unitsPerSecond), c.kmh, 1e-4f) << c.unitsPerSecond;
  }
}

class PedalsTest : public mototest::MotoTest {};

TEST_F(PedalsTest, ThePedalsTurnWithTheThrottleAndAPedalSpeedOfZeroLeavesThemStill) {
  mototest::Street();
  mototest::Bike b = mototest::SpawnBike();
  auto* pedals = b.root->GetComponent<game::Pedals>();
  ASSERT_NE(pedals, nullptr);
  Frames(20);
  const engine::Quat rest = pedals->pedalRight->transform()->localRotation();
  Press("Accelerate", true);
  Frames(120);
  EXPECT_GT(pedals->currentvelocity, 1.0f);
  EXPECT_FLOAT_EQ(pedals->anim->GetFloat("moveforw"), 1.0f);
  // For unit quaternions the absolute dot product is 1 when both are the same rotation, q and -q
  // included, so a value below 0.9999 means a turn.
  EXPECT_LT(std::abs(glm::dot(rest, pedals->pedalRight->transform()->localRotation())), 0.9999f)
      << "they turned";
  pedals->paddlesspeed = 0.0f;
  Frames(60);
  const engine::Quat q = pedals->pedalRight->transform()->localRotation();
  EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x));
  Frames(10);
  EXPECT_NEAR(std::abs(glm::dot(q, pedals->pedalRight->transform()->localRotation())), 1.0f, 1e-5f);
  Press("Left", true);
  Frames(2);
  EXPECT_FLOAT_EQ(pedals->anim->GetFloat("mylean"), -1.0f);
}

}  // namespace
