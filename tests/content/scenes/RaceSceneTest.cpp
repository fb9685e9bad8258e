/*
 * Builds races from the saved level number, the menu's mode and the count of races played, then
 * checks the course, the HUD and the way back to the menu when no course can be built. The tests
 * set these inputs before loading a scene, because the load is what turns them into a course.
 * GameManager, TrackGenerator and UIController are looked up again after a load, since they belong
 * to the scene. The mode and the race count are static and outlive a scene, so a value set for one
 * race still holds for the next until it is overwritten.
 */
#include <gtest/gtest.h>

#include "game/services/ScreenNotice.h"

#include "content/Scenes.h"
#include "content/TrackOrders.h"
#include "content/track/Segments.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackSegment.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::GameManager;

class RaceSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Registering loads nothing; each test picks its own scene, so it can set the level and mode
    // first.
    content::RegisterScenes(*engine_);
  }
};

TEST_F(RaceSceneTest, ShippedTrackOrdersCoverEveryLevel) {
  const content::TrackOrders& orders = content::GameTrackOrders();
  EXPECT_EQ(orders.career.size(), 30u);
  EXPECT_EQ(orders.challenge.size(), 30u);
  EXPECT_EQ(orders.third.size(), 30u);
  EXPECT_GE(orders.bonus.size(), 5u);
}

TEST_F(RaceSceneTest, EveryLevelOfEverySetBuildsItsCourse) {
  struct Case {
    int scene;
    int mode;
  };
  // Scene 1 runs with mode 0 and scene 2 with modes 1 and 2, which over 30 levels makes 90
  // courses.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{2, 2}}) {
    game::MainMenuController::modeType = c.mode;
    for (int level = 1; level <= 30; ++level) {
      engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
      engine_->LoadScene(c.scene);
      Frames(1);
      GameManager* gm = GameManager::instance;
      ASSERT_NE(gm, nullptr);
      // A course that could not be built stops the test here, because the checks below read its
      // segments and call front() on the list.
      ASSERT_FALSE(gm->courseMissing)
          << "scene " << c.scene << " mode " << c.mode << " level " << level;
      EXPECT_EQ(gm->currentLevel, level);
      EXPECT_GT(gm->trackDistance, 100.0f);
      // The course runs along +Z, downhill, and keeps exactly one mid-course checkpoint on.
      const auto& segs = gm->trackGenerator->generatedTrackObjects;
      int checkpointsOn = 0;
      for (const auto& s : segs) {
        auto* ts = s->GetComponent<game::TrackSegment>();
        // Not every segment has a checkpoint object, and one that has it may have it switched off,
        // so only the active ones are counted.
        if (ts->checkPointObject && ts->checkPointObject->ActiveSelf()) ++checkpointsOn;
      }
      EXPECT_EQ(checkpointsOn, 1) << "level " << level;
      EXPECT_GT(gm->CourseEndPoint().z, segs.front()->transform()->position().z);
    }
  }
  // The log is read once after the loops, so a track order error from any of the 90 loads fails
  // the test, even if that course was still built.
  EXPECT_FALSE(LoggedError("Track order"));
}

TEST_F(RaceSceneTest, BonusLayoutsAllBuild) {
  for (int layout = 1; layout <= 5; ++layout) {
    // The scene is loaded anew for each layout, so a layout is never laid over the pieces of the
    // one before.
    engine_->LoadScene(3);
    auto* gen = engine_->FindObjectOfType<game::TrackGenerator>();
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(gen->GenerateBonusTrackPredefinedAtRuntime(layout)) << layout;
  }
}

TEST_F(RaceSceneTest, OnlyARaceThatCanLayTheBonusCourseBuildsItsMiddles) {
  struct Case {
    int scene;
    int racesPlayed;  // before the scene loads
    bool bonusRace;
  };
  // Three races in a row make the next one a bonus race, in any race scene.
  for (Case c : {Case{1, 0, false}, Case{1, 2, false}, Case{2, 1, false}, Case{1, 3, true},
                 Case{2, 5, true}, Case{3, 0, false}}) {
    // The count has to be in place before the load, which decides there and then whether this is a
    // bonus race. With 2 races played scene 1 stays a normal race; with 3 it becomes a bonus race,
    // and 5 does the same for scene 2.
    GameManager::levelsPlayed = c.racesPlayed;
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 2);
    engine_->LoadScene(c.scene);
    Frames(1);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->courseMissing) << c.scene << " " << c.racesPlayed;
    EXPECT_EQ(gm->levelModes == game::LevelType::BonusLevel, c.bonusRace) << c.scene;
    const game::TrackGenerator& gen = *gm->trackGenerator;
    // The bonus scene keeps them for its layouts whatever comes next.
    const bool bonusMiddles = c.bonusRace || c.scene == 3;
    // Scene 3 with no races played is not itself a bonus race, yet it must still hold all 7 bonus
    // middles. Scenes 1 and 2 hold them only when their race is a bonus race, and none otherwise.
    EXPECT_EQ(gen.trackSegmentsBonus.size(), bonusMiddles ? 7u : 0u)
        << "scene " << c.scene << " after " << c.racesPlayed << " races";
    EXPECT_EQ(gen.trackSegments.size(), static_cast<std::size_t>(content::kMiddleCount));
    // A bonus race lays its pieces in a list of its own, so the list to look at depends on the
    // kind of race.
    EXPECT_FALSE(
        (c.bonusRace ? gen.generatedbonusTrackObjects : gen.generatedTrackObjects).empty());
  }
  // The static count is put back to zero so that a later test does not start in a bonus race.
  GameManager::levelsPlayed = 0;
}

TEST_F(RaceSceneTest, CareerRaceStartsWithHudAndMarks) {
  engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 4);
  engine_->LoadScene(1);
  Frames(2);
  GameManager* gm = GameManager::instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->levelModes, game::LevelType::Simple);
  auto* ui = game::UIController::instance.get();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->levelNumberText->text, "LEVEL 4");
  // One mark: the mid-course checkpoint (the start line gets none).
  EXPECT_EQ(gm->checkList.size(), 1u);
  // The slider has one child per mark, so this must agree with the size of checkList above.
  EXPECT_EQ(ui->checkpointsProgressSliderVal->transform()->childCount(), 1);
}

TEST_F(RaceSceneTest, ABrokenOrderSendsThePlayerBackToTheMenu) {
  engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 31);  // no such level
  engine_->LoadScene(1);
  // These frames give the failed race time to log its errors and load the menu, which is scene 0.
  Frames(3);
  EXPECT_TRUE(LoggedError("level 31 has no track order"));
  EXPECT_TRUE(LoggedError("has no course to race on"));
  EXPECT_EQ(engine_->ActiveSceneIndex(), 0);
  // The menu says why the race did not start.
  ASSERT_NE(game::ScreenNotice::current, nullptr);
  EXPECT_EQ(game::ScreenNotice::current->text,
            "Level 31 could not be built (its course data has a fault)");
  // The notice is checked after the change of scene: it has to be visible in the menu, not just
  // created in the race that was left.
  EXPECT_TRUE(game::ScreenNotice::current->gameObject()->ActiveInHierarchy());
}

}  // namespace
