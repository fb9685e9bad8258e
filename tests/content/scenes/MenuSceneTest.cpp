/*
 * Loads the menu scene on a fresh engine and checks what exists one frame later. One case expects
 * first-run economy data and a save file holding one entry per vehicle; the other expects a main
 * camera.
 */
#include "content/scenes/MenuScene.h"

#include <gtest/gtest.h>

#include "content/EconomyData.h"
#include "content/Scenes.h"
#include "engine/platform/Files.h"
#include "engine/scene/Camera.h"
#include "game/LevelSets.h"
#include "game/progress/EconomyManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class MenuSceneTest : public testsupport::EngineTest {};

TEST_F(MenuSceneTest, TheFirstSceneCreatesTheSaveFileOnAFirstStart) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kMenuScene);
  Frames(1);
  game::EconomyManager* m = game::EconomyManager::instance;
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->firstRun);
  EXPECT_EQ(m->Game_Eco, content::EconomyAsset());
  // A file that cannot be read becomes empty text, so the count below stays at zero.
  const std::string text = engine::ReadFile(UserFile("GameSave01.dat")).value_or("");
  std::size_t vehicles = 0;
  // The trailing space keeps a longer tag such as "<Vehicles>" out of the count.
  for (auto at = text.find("<Vehicle "); at != std::string::npos;
       at = text.find("<Vehicle ", at + 1))
    ++vehicles;
  EXPECT_EQ(vehicles, m->Game_Eco->vehicles.size());
}

TEST_F(MenuSceneTest, TheMenuHasACameraToDrawFrom) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kMenuScene);
  Frames(1);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->gameObject()->name(), "Main Camera");
}

}  // namespace
