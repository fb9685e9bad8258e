/*
 * Checks the stars and best times shown on the level buttons and the star totals of each set. The
 * text formatting is tested alone, without a scene. The other tests write completed levels into
 * the economy and the unlock counter into Prefs before LoadMenu, then read the widgets through the
 * LevelRecords found in the scene.
 */
#include "game/menus/LevelRecords.h"

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/progress/PrefKeys.h"
#include "tests/game/menus/MenuSceneFixture.h"

namespace {

using game::LevelRecords;

// Rounding to hundredths has to happen before minutes are split off: 59.996 rounds to 60.00 and so
// reads 1:00.00, not 0:60.00. A negative time reads as zero.
TEST(LevelRecordsText, BestTimesReadAsMinutesSecondsAndHundredths) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{12.5f, "0:12.50"},   {75.25f, "1:15.25"},  {0.0f, "0:00.00"},
                        {59.996f, "1:00.00"}, {600.0f, "10:00.00"}, {-3.0f, "0:00.00"}};
  for (const Case& c : cases) EXPECT_EQ(LevelRecords::TimeText(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(LevelRecords::TotalText(6, 90), "6/90");
}

class LevelRecordsTest : public testsupport::MenuSceneTest {
 protected:
  static void Complete(game::GameEconomy::LevelDetails& r, int stars, float time) {
    r.Completed(true);
    r.Most_Stars(stars);
    r.Best_time(time);
  }
  // A missing star object counts as not shown.
  static int StarsShown(const LevelRecords::ButtonRecord& b) {
    int n = 0;
    for (const auto& s : b.stars) n += s && s->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(LevelRecordsTest, CompletedLevelButtonsShowTheirStarsAndTimeAndTheSetsTheirTotals) {
  game::GameEconomy& eco = *game::EconomyManager::instance->Game_Eco;
  Complete(eco.level_details[0], 3, 12.5f);
  Complete(eco.level_details[1], 2, 75.25f);
  Complete(eco.level_details[5], 1, 30.0f);  // completed, but above the unlock counter now
  Complete(eco.level_detailsChallange[0], 1, 99.0f);
  // With 4 levels unlocked, button 2 is open without a record. Button 5 is locked and hides its
  // record although level 6 was completed.
  engine::Prefs::SetInt(game::PrefKeys::LevelsUnlocked, 4);
  LoadMenu();
  auto* records = engine::FindObjectOfType<LevelRecords>();
  ASSERT_NE(records, nullptr);
  const auto& career = records->sets[0];
  ASSERT_EQ(career.buttons.size(), 30u);

  struct Case {
    std::size_t button;
    bool shown;
    int stars;
    const char* time;
  };
  const Case cases[] = {{0, true, 3, "0:12.50"},
                        {1, true, 2, "1:15.25"},
                        {2, false, 0, ""},  // open, never completed
                        {5, false, 0, ""},  // locked
                        {29, false, 0, ""}};
  for (const Case& c : cases) {
    const LevelRecords::ButtonRecord& b = career.buttons[c.button];
    // A record that is not shown may be inactive or have no root at all, and both count as hidden.
    EXPECT_EQ(b.root && b.root->ActiveSelf(), c.shown) << "level " << c.button + 1;
    if (!c.shown) continue;
    EXPECT_EQ(StarsShown(b), c.stars) << "level " << c.button + 1;
    EXPECT_EQ(b.time->text, c.time) << "level " << c.button + 1;
  }
  // The hidden record still counts: 3 + 2 + 1 stars make 6, out of 30 levels with 3 stars each.
  EXPECT_EQ(career.rowTotal->text, "6/90");
  EXPECT_EQ(career.tileTotal->text, "6/90");
  EXPECT_EQ(records->sets[1].rowTotal->text, "1/90");
  EXPECT_EQ(records->sets[1].tileTotal->text, "1/90");
  EXPECT_EQ(records->sets[2].rowTotal->text, "0/90");
  // The record widgets belong to the buttons the level selection shows.
  game::MainMenuController* mm = game::MainMenuController::instance;
  ASSERT_NE(mm, nullptr);
  // Being a child of the level's button, the record moves and hides together with it.
  EXPECT_EQ(career.buttons[0].root->transform()->parent(), mm->levels[0]->transform());
}

TEST_F(LevelRecordsTest, AFreshPlayerSeesNoRecordsAndEmptyTotals) {
  LoadMenu();
  auto* records = engine::FindObjectOfType<LevelRecords>();
  ASSERT_NE(records, nullptr);
  for (const auto& set : records->sets) {
    EXPECT_EQ(set.rowTotal->text, "0/90");
    for (const auto& b : set.buttons) EXPECT_FALSE(b.root->ActiveSelf());
  }
}

}  // namespace
