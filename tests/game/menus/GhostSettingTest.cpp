/*
 * Follows the ghost setting from its default of on through a discarded change, a saved one and a
 * reload of the menu, comparing the controller's value, the toggle's mark and the stored key.
 */
#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "tests/game/menus/MenuSceneFixture.h"

namespace {

using game::MainMenuController;

class GhostSettingTest : public testsupport::MenuSceneTest {};

TEST_F(GhostSettingTest, GhostIsOnByDefaultStoredOnSaveAndKeptOnDiscard) {
  MainMenuController* mm = LoadMenu();
  ASSERT_NE(mm, nullptr);
  ASSERT_TRUE(mm->ghostToggle);
  EXPECT_TRUE(mm->ghost);
  mm->ShowSettings();
  EXPECT_TRUE(On(mm->ghostToggle)) << "the mark shows GHOST ON";

  mm->ToggleGhostSetting();
  EXPECT_FALSE(On(mm->ghostToggle));
  mm->DiscardSettings();
  EXPECT_TRUE(mm->ghost);
  EXPECT_FALSE(engine::Prefs::HasKey(game::PrefKeys::Ghost)) << "nothing stored on discard";

  mm->ShowSettings();
  mm->ToggleGhostSetting();
  mm->SaveSettings();
  // The fallback of 1 means on, so a result of 0 can only come from a value that was really
  // written.
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::Ghost, 1), 0);
  mm = LoadMenu();
  ASSERT_NE(mm, nullptr);
  EXPECT_FALSE(mm->ghost) << "read back when the menu opens";
  mm->ShowSettings();
  EXPECT_FALSE(On(mm->ghostToggle));
}

}  // namespace
