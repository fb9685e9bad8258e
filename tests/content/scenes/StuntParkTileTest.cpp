// The mode selection's fourth tile opens the stunt park through the loading panel.
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/race_ui/UIController.h"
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

// The park's HUD offers the park's own controls: its RESTART acts at a press, so the
// race's held restart is gone, and the how-to line speaks of leaning, not flipping.
TEST_F(StuntParkTileTest, TheParkHudShowsOnlyTheParksOwnControls) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kStuntParkScene);
  Frames(3);
  auto* hud = engine::FindObjectOfType<game::UIController>();
  ASSERT_NE(hud, nullptr);
  engine::Transform* panel = hud->inGameUIPanel->transform();
  engine::Transform* hold = panel->Find("RestartHold");
  ASSERT_NE(hold, nullptr);
  EXPECT_FALSE(hold->gameObject()->ActiveInHierarchy());
  engine::Transform* reset = panel->FindDeep("ResetButton");
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->gameObject()->ActiveInHierarchy());
  engine::Transform* howTo = panel->FindDeep("HowToRide");
  ASSERT_NE(howTo, nullptr);
  const std::string line = howTo->Find("Text")->gameObject()->GetComponent<engine::Text>()->text;
  EXPECT_NE(line.find("LEAN"), std::string::npos) << line;
  EXPECT_EQ(line.find("FLIP"), std::string::npos) << line;
}

}  // namespace
