/*
 * Checks that the component moves a renderer's texture offset along x by scroll speed times scaled
 * game time and leaves y alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/track/materialOffset.h"
#include "tests/support/EngineFixture.h"

namespace {

class materialOffsetTest : public testsupport::EngineTest {};

TEST_F(materialOffsetTest, OffsetFollowsGameTime) {
  engine::GameObject* water = engine::GameObject::Create("Water");
  auto* rend = water->AddComponent<engine::MeshRenderer>();
  auto* scroll = water->AddComponent<game::materialOffset>();
  scroll->scrollSpeed = 0.25f;
  Frames(120);  // one second
  EXPECT_NEAR(rend->material.textureOffset.x, 0.25f, 1e-3f);
  EXPECT_EQ(rend->material.textureOffset.y, 0.0f);
  engine::Time::SetTimeScale(0.0f);
  // With the time scale at 0, these 120 frames add nothing, so x stays at 0.25.
  Frames(120);
  EXPECT_NEAR(rend->material.textureOffset.x, 0.25f, 1e-3f);
}

}  // namespace
