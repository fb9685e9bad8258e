/*
 * Exercises the coin placing tool on a marker object: laying a grid, undoing it with a key, and
 * dragging the marker with the pointer. The fixture builds the scene these need, with a tagged
 * main camera, a track, a container for the coins and a coin template, and wires the last three
 * into the generator. Tests then set the public fields, call the tool directly and read positions
 * back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "game/track/CoinsGenerator.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class CoinsGeneratorTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -20});
    track = GameObject::Create("Track");
    // The drag test depends on these numbers: the marker ends at x = 10, and its locked height is
    // counted from y = 2.
    track->transform()->SetPosition({10, 2, 0});
    container = GameObject::Create("Coins");
    coinTemplate = engine_->CreateTemplate("Coin");
    marker = GameObject::Create("Marker");
    marker->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    gen = marker->AddComponent<game::CoinsGenerator>();
    gen->Track = track;
    gen->Coin = coinTemplate;
    gen->CoinsContainer = container;
  }
  GameObject *track, *container, *coinTemplate, *marker;
  game::CoinsGenerator* gen;
};

TEST_F(CoinsGeneratorTest, GridOfCoinsAtTheMarkerAndUndo) {
  marker->transform()->SetPosition({10, 5, 0});
  gen->NoOfCoinsToGenerateOnX = 4;
  gen->NoOfCoinsToGenerateOnY = 3;
  gen->GapOnX = 2.0f;
  gen->GaponY = 1.5f;
  gen->PlaceCoins();
  ASSERT_EQ(gen->CoinsToDelete.size(), 12u);
  EXPECT_EQ(container->transform()->childCount(), 12);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      // Coins are stored row by row, with columns running along z and rows going up. Index 6 is
      // row 1, column 2, so it sits at y = 5 + 1.5 = 6.5 and z = 4.
      const Vec3 p =
          gen->CoinsToDelete[static_cast<std::size_t>(r * 4 + c)]->transform()->position();
      EXPECT_NEAR(p.x, 10.0f, 1e-4f);
      EXPECT_NEAR(p.y, 5.0f + 1.5f * static_cast<float>(r), 1e-4f);
      EXPECT_NEAR(p.z, 2.0f * static_cast<float>(c), 1e-4f);
    }
  engine::Input::SetKey(engine::KeyCode::K, true);
  Frames(2);
  engine::Input::SetKey(engine::KeyCode::K, false);
  EXPECT_TRUE(gen->CoinsToDelete.empty());
  EXPECT_EQ(container->transform()->childCount(), 0);

  // Zero rows must give an empty grid although the X count is still 4.
  gen->NoOfCoinsToGenerateOnY = 0;
  gen->PlaceCoins();
  EXPECT_TRUE(gen->CoinsToDelete.empty());
}

TEST_F(CoinsGeneratorTest, DraggingKeepsTheMarkerInTheCoursePlane) {
  engine::Screen::ReportSize(1280, 720);
  gen->OnPointerPressed({640, 360});
  gen->OnPointerDragged({900, 500});
  const Vec3 p = marker->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 10.0f);
  EXPECT_GT(p.y, 0.5f);  // moved up with the pointer
  gen->LockYPosition = true;
  gen->YLockoffset = 3.0f;
  gen->OnPointerDragged({700, 100});
  // The locked height is the track's 2 plus the offset 3, wherever the pointer went.
  EXPECT_FLOAT_EQ(marker->transform()->position().y, 5.0f);
  EXPECT_FLOAT_EQ(marker->transform()->position().x, 10.0f);
}

}  // namespace
