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

// Headless runs are not watched and have no keys: the focus is not looked after there.
TEST_F(MenuNavigationTest, AnUnwatchedRunLeavesTheFocusAlone) {
  ASSERT_EQ(nav->focused(), nullptr);
  engine_->SetWatched(false);
  Tap(KeyCode::LeftArrow);
  EXPECT_EQ(nav->focused(), nullptr);
  engine_->SetWatched(true);
  Tap(KeyCode::LeftArrow);
  EXPECT_NE(nav->focused(), nullptr);
}

// The loading panel a level press brings up covers the row: no focus frame is left
// standing on the pressed level under it.
TEST_F(MenuNavigationTest, NoFocusFrameStaysOverTheLoadingPanel) {
  game::MainMenuController* mm = game::MainMenuController::instance;
  mm->MMPanel->SetActive(false);
  mm->ModesPanel->SetActive(true);
  mm->SelectModeButton(0);
  Frames(4 * 120);
  ASSERT_TRUE(mm->LSPanel->ActiveInHierarchy());
  Tap(KeyCode::Return);  // the next level, level 1
  for (int i = 0; i < 240 && !(mm->loading && mm->loading->ActiveInHierarchy()); ++i) Frames(1);
  ASSERT_TRUE(mm->loading && mm->loading->ActiveInHierarchy());
  Frames(2);
  engine::GameObject* frame = engine_->Find("FocusFrame");  // finds a shown frame only
  EXPECT_TRUE(frame == nullptr || !frame->ActiveInHierarchy());
  EXPECT_EQ(nav->focused(), nullptr);
}

// Up and down keep to the buttons under and over the focus: up from SAVE goes to
// CONTROLS just above it, not to the graphics row at the top whose middle lines up.
TEST_F(MenuNavigationTest, UpFromSettingsSaveReachesTheRowJustAbove) {
  game::MainMenuController* mm = game::MainMenuController::instance;
  mm->ShowSettings();
  Frames(120);
  Tap(KeyCode::DownArrow);  // shows the focus on SAVE
  ASSERT_NE(nav->focused(), nullptr);
  ASSERT_EQ(nav->focused()->gameObject()->name(), "Save");
  Tap(KeyCode::UpArrow);
  ASSERT_NE(nav->focused(), nullptr);
  EXPECT_EQ(nav->focused()->gameObject()->name(), "Controls");
}

}  // namespace
