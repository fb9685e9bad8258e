#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/LevelSets.h"
#include "game/menus/DailyRewared.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/loading.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::KeyCode;

// The menu scene's main menu, with the day's reward closed as a player would.
class MenuNavigationTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::showConsent, 1);
    game::loading::splashShownOnce = true;
    engine_->LoadScene(game::kMenuScene);
    Frames(120);
    ASSERT_NE(game::MainMenuController::instance, nullptr);
    if (auto* reward = engine::FindObjectOfType<game::DailyRewared>())
      if (reward->dailyRewardPanel) reward->dailyRewardPanel->SetActive(false);
    nav = engine::FindObjectOfType<game::MenuNavigation>();
    ASSERT_NE(nav, nullptr);
  }
  // Down and up again before the frame runs, as a quick tap on a busy frame.
  void Tap(KeyCode key) {
    engine::Input::SetKey(key, true);
    engine::Input::SetKey(key, false);
    Frames(1);
  }
  game::MenuNavigation* nav = nullptr;
};

TEST_F(MenuNavigationTest, ATapShorterThanAFrameStillMovesTheFocus) {
  Tap(KeyCode::LeftArrow);
  engine::Button* first = nav->focused();
  ASSERT_NE(first, nullptr);
  Tap(KeyCode::RightArrow);
  ASSERT_NE(nav->focused(), nullptr);
  EXPECT_NE(nav->focused(), first);
}

}  // namespace
