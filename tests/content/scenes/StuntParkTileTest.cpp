// The mode selection's fourth tile opens the stunt park through the loading panel.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/moto/Motorcycle_Controller.h"
#include "tests/support/MotoScene.h"

namespace {

class StuntParkTileTest : public mototest::MotoTest {};

TEST_F(StuntParkTileTest, TheStuntParkTileLoadsTheParkWithTheMotorcycle) {
  content::RegisterScenes(*engine_);
  // Past the splash, as on every menu visit after the first.
  game::loading::splashShownOnce = true;
  engine_->LoadScene(game::kMenuScene);
  // The menu comes up after the splash.
  game::MainMenuController* mm = nullptr;
  for (int i = 0; i < 1500 && !mm; ++i) {
    Frames(1);
    mm = engine::FindObjectOfType<game::MainMenuController>();
  }
  ASSERT_NE(mm, nullptr);
  ASSERT_TRUE(mm->ModesPanel);
  engine::Transform* tile = mm->ModesPanel->transform()->FindDeep("Mode4");
  ASSERT_NE(tile, nullptr);
  engine::Transform* title = tile->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject()->GetComponent<engine::Text>()->text, "STUNT PARK");
  // The mode selection shows; the tile is pressed.
  mm->ModesPanel->SetActive(true);
  Frames(2);
  tile->gameObject()->GetComponent<engine::Button>()->Press();
  for (int i = 0; i < 900 && engine_->ActiveSceneIndex() != game::kStuntParkScene; ++i) Frames(1);
  ASSERT_EQ(engine_->ActiveSceneIndex(), game::kStuntParkScene);
  Frames(10);
  EXPECT_NE(engine::FindObjectOfType<game::Motorcycle_Controller>(), nullptr);
  game::loading::splashShownOnce = false;
}

}  // namespace
