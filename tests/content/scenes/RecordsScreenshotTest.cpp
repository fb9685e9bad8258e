// The career row and the mode tiles of a player with a few completed levels, in the
// window: stars and best times on the buttons, the star totals. The pictures are kept
// in <build>/render-test/ (menu-records.png, menu-records-modes.png).
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/LevelRecords.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/progress/PrefKeys.h"
#include "game/services/ConsentScript.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PictureChecks.h"

namespace {

using game::MainMenuController;

class RecordsScreenshotTest : public testsupport::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // Without an offscreen window game_ is null and there is no menu to prepare. Returning here
    // does not skip the test, so each test checks game_ again and skips itself.
    if (!game_) return;
    OpenMenuAsAReturningPlayer();
    // A player who has raced the first three levels.
    game::GameEconomy& eco = *game::EconomyManager::instance->Game_Eco;
    // The values are picked for the checks below: 3, 2 and 1 stars add up to a row total of 6, and
    // 75.25 seconds needs the minutes part of the time format.
    const struct {
      int stars;
      float time;
    } done[] = {{3, 12.5f}, {2, 75.25f}, {1, 41.07f}};
    for (int i = 0; i < 3; ++i) {
      auto& r = eco.level_details[static_cast<std::size_t>(i)];
      r.Completed(true);
      r.Most_Stars(done[i].stars);
      r.Best_time(done[i].time);
    }
    // Level 4 is open but has no result, which lets the test tell an unlocked level from a
    // completed one.
    engine::Prefs::SetInt(game::PrefKeys::LevelsUnlocked, 4);
  }
  // Gold pixels (the star icons) in a screen rectangle.
  static int GoldPixels(const engine::Picture& shot, const engine::Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const testsupport::Rgb c = testsupport::PixelAtScreen(shot, x, y);
        // The low blue limit is what singles out gold: white text is just as strong in red and
        // green but fails on blue.
        if (c.r > 200 && c.g > 150 && c.b < 90) ++n;
      }
    return n;
  }
  // Goes through the menu by calling the button handlers in the order a player meets them: play,
  // rider, vehicle, then the modes. Each step gets 60 frames before the next handler is called.
  void ToModes(MainMenuController* mm) {
    mm->PlayButton();
    Run(60);
    mm->equipCharacterItembuttonclicked();
    Run(60);
    mm->EquipVehicleItemButtonClicked();
    Run(60);
  }
};

TEST_F(RecordsScreenshotTest, TheCareerRowShowsStarsAndBestTimesOfCompletedLevels) {
  if (!game_) GTEST_SKIP() << "no offscreen window";
  Run(30);
  MainMenuController* mm = MainMenuController::instance;
  ASSERT_NE(mm, nullptr);
  ToModes(mm);
  const engine::Picture modes = Run(60);
  ASSERT_TRUE(engine::SavePng(modes, (OutputFolder() / "menu-records-modes.png").string()));
  // Mode 0 is the career, the same set that is read as sets[0] below.
  mm->SelectModeButton(0);
  Run(90);
  // The row has scrolled to the next level to play; back to its start for levels 1 to 3.
  mm->startLerpForLevelSelection(false);
  mm->LevelScrollBar->SetHorizontalNormalizedPosition(0.0f);
  // The picture is taken only after the row is back at its start, because the rectangles read
  // below come from the live layout and must match the pixels in this picture.
  const engine::Picture shot = Run(2);
  ASSERT_TRUE(engine::SavePng(shot, (OutputFolder() / "menu-records.png").string()));
  auto* records = engine::FindObjectOfType<game::LevelRecords>();
  ASSERT_NE(records, nullptr);
  const auto& career = records->sets[0];
  struct Case {
    std::size_t button;
    int stars;
  };
  // Buttons count from zero, so Case{1, 2} is level 2 with two stars: icons 0 and 1 must be gold
  // and icon 2 must not.
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 1}}) {
    const auto& b = career.buttons[c.button];
    // Each shown star icon is gold in the picture; the hidden ones leave the button plain.
    for (int s = 0; s < 3; ++s) {
      const auto& star = b.stars[static_cast<std::size_t>(s)];
      const engine::Rect r = star->GetComponent<engine::RectTransform>()->ScreenRect();
      // The limits lie well apart, over 40 gold pixels for a shown star and under 5 for a hidden
      // one, so a few stray pixels cannot decide the result.
      if (s < c.stars)
        EXPECT_GT(GoldPixels(shot, r), 40) << "level " << c.button + 1 << " star " << s + 1;
      else
        EXPECT_LT(GoldPixels(shot, r), 5) << "level " << c.button + 1 << " star " << s + 1;
    }
    // This only proves that bright text was drawn in the place of the time; the wording is checked
    // separately through the text field.
    EXPECT_GT(testsupport::BrightPixels(shot, b.time->ScreenRect(), 200), 20)
        << "the best time of level " << c.button + 1;
  }
  // 75.25 seconds is one minute and 15.25 seconds.
  EXPECT_EQ(career.buttons[1].time->text, "1:15.25");
  EXPECT_GT(GoldPixels(shot, career.rowTotal->ScreenRect()), 20) << "the row total";
  // 3 + 2 + 1 stars out of 30 levels with 3 stars each.
  EXPECT_EQ(career.rowTotal->text, "6/90");
  EXPECT_FALSE(career.buttons[3].root->ActiveSelf()) << "level 4 is open but not completed";
}

TEST_F(RecordsScreenshotTest, TheSettingsWindowHasTheGhostToggleInARowOfItsOwn) {
  if (!game_) GTEST_SKIP() << "no offscreen window";
  Run(30);
  MainMenuController* mm = MainMenuController::instance;
  ASSERT_NE(mm, nullptr);
  mm->ShowSettings();
  const engine::Picture shot = Run(60);
  ASSERT_TRUE(engine::SavePng(shot, (OutputFolder() / "menu-settings.png").string()));
  ASSERT_TRUE(mm->ghostToggle && mm->ghostToggle->ActiveInHierarchy()) << "GHOST starts on";
  // The window is expected to be the first child of the settings panel, so putting another child
  // before it would make the checks below measure the wrong object.
  engine::Transform* window = mm->settingsPanel->transform()->GetChild(0);
  const engine::Rect w = window->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
  // The toggle's parent is the whole row, and that is what must fit, not just the toggle itself.
  const engine::Rect g = mm->ghostToggle->transform()
                             ->parent()
                             ->gameObject()
                             ->GetComponent<engine::RectTransform>()
                             ->ScreenRect();
  // With both opposite corners inside, the whole row is inside.
  EXPECT_TRUE(w.Contains(g.min()) && w.Contains(g.max())) << "inside the window";
  auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so a button whose edge just touches the row does not count as
    // overlapping.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  for (auto* b : window->gameObject()->GetComponentsInChildren<engine::Button>()) {
    // The row is left out because it would always overlap itself.
    if (b->transform() == mm->ghostToggle->transform()->parent()) continue;
    EXPECT_FALSE(overlaps(g, b->GetComponent<engine::RectTransform>()->ScreenRect()))
        << b->gameObject()->name();
  }
}

}  // namespace
