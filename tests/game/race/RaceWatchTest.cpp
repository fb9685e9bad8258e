/*
 * Checks how a race's end is worked out from what can be seen of it: the HUD panels, the
 * controller's ended flag, the time scale and the fuel flag. The fixture builds the HUD and a
 * controller without a course, and the tests then switch panels by hand and call Observe(). A
 * watch remembers earlier observations, so the order of calls on one watch matters.
 */
#include "game/race/RaceWatch.h"

#include <gtest/gtest.h>

#include "content/scenes/RaceHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::RaceEnd;

class RaceWatchTest : public testsupport::EngineTest {
 protected:
  // The HUD is built before the controller, and one frame is run before a test touches either of
  // them. No scene is loaded, so the panels change only as the tests set them.
  void SetUp() override {
    EngineTest::SetUp();
    ui = content::BuildRaceHud();
    gm = engine_->CreateObject("GameManager")->AddComponent<game::GameManager>();
    gm->generateTrackAtStart = false;
    Frames(1);
  }
  game::UIController* ui = nullptr;
  game::GameManager* gm = nullptr;
};

// A notice alone does not end the race; it names the cause once the failure panel is up, and
// without a notice the cause is a crash. A time scale of 0 is no end either, unless the tank is
// dry, since a pause freezes time too.
TEST_F(RaceWatchTest, ReadsTheEndFromThePanels) {
  struct Case {
    const char* what;
    bool ended, complete, failed, timesUpNotice, stuntNotice, paused;
    float timeScale;
    RaceEnd expected;
    bool fuelDry = false;
  };
  const Case cases[] = {
      {"racing", false, false, false, false, false, false, 1.0f, RaceEnd::Running},
      {"finish crossed, result not up yet", true, false, false, false, false, false, 1.0f,
       RaceEnd::Running},
      {"result panel up", true, true, false, false, false, false, 0.0f, RaceEnd::Completed},
      {"crash, failure panel", false, false, true, false, false, false, 1.0f, RaceEnd::Crashed},
      {"time up notice only", false, false, false, true, false, false, 1.0f, RaceEnd::Running},
      {"time up, failure panel", false, false, true, true, false, false, 1.0f, RaceEnd::TimeUp},
      {"stunts missing notice only", false, false, false, false, true, false, 1.0f,
       RaceEnd::Running},
      {"stunts missing, failure panel", false, false, true, false, true, false, 1.0f,
       RaceEnd::StuntsMissing},
      {"paused", false, false, false, false, false, true, 0.0f, RaceEnd::Running},
      {"frozen by an empty tank", false, false, false, false, false, false, 0.0f,
       RaceEnd::FuelEmpty, true},
      {"frozen, the tank not empty", false, false, false, false, false, false, 0.0f,
       RaceEnd::Running},
  };
  auto* fuel = engine::FindObjectOfType<game::FuelSystem>();
  ASSERT_NE(fuel, nullptr);
  for (const Case& c : cases) {
    gm->ended = c.ended;
    ui->levelCompletePanel->SetActive(c.complete);
    ui->LevelFailedPanel->SetActive(c.failed);
    ui->FailedTimesUp->SetActive(c.timesUpNotice);
    ui->pausePanel->SetActive(c.paused);
    // Made once if the HUD has no such panel, then reused by the later cases.
    if (!ui->failedStuntPanelOnComplete) {
      ui->failedStuntPanelOnComplete = engine_->CreateObject("FailedStuntNotice");
    }
    ui->failedStuntPanelOnComplete->SetActive(c.stuntNotice);
    engine::Time::SetTimeScale(c.timeScale);
    fuel->_fuel_finished = c.fuelDry;
    // A new watch for each case, because one that had seen the time-up notice could carry it into
    // the stunt cases.
    game::RaceWatch watch;
    EXPECT_EQ(watch.Observe(), c.expected) << c.what;
    EXPECT_EQ(watch.last(), c.expected) << c.what;
  }
  fuel->_fuel_finished = false;
  engine::Time::SetTimeScale(1.0f);
}

// While the trial key is set, neither the failure panel nor the result panel counts as an end.
// Both are still up when the trial's notice opens, so the notice must take precedence over them.
TEST_F(RaceWatchTest, ATrialEndsAtItsNoticeWhateverCameBefore) {
  engine::Prefs::SetInt(game::PrefKeys::TrialVehicle, 1);
  game::RaceWatch watch;
  EXPECT_EQ(watch.Observe(), RaceEnd::Running);
  // A trial's crash shows the failure panel before the notice; its finish, nothing.
  ui->LevelFailedPanel->SetActive(true);
  EXPECT_EQ(watch.Observe(), RaceEnd::Running);
  gm->ended = true;
  ui->levelCompletePanel->SetActive(true);
  EXPECT_EQ(watch.Observe(), RaceEnd::Running);
  // The notice comes as the keys go.
  game::DeleteTrialKeys();
  ui->TrialCompletedPanel->SetActive(true);
  EXPECT_EQ(watch.Observe(), RaceEnd::TrialOver);
}

// The first Observe() call is what records the notice. Without it the failure panel alone would
// read as a crash.
TEST_F(RaceWatchTest, RemembersTheNoticeThatCameBeforeTheFailurePanel) {
  // The time-up notice may be gone by the time the failure panel opens.
  game::RaceWatch watch;
  ui->FailedTimesUp->SetActive(true);
  EXPECT_EQ(watch.Observe(), RaceEnd::Running);
  ui->FailedTimesUp->SetActive(false);
  ui->LevelFailedPanel->SetActive(true);
  EXPECT_EQ(watch.Observe(), RaceEnd::TimeUp);
}

// Needs no engine. A new RaceEnd value needs its own row here, as nothing else in this test would
// miss it.
TEST(RaceEndNameTest, NamesEveryEnd) {
  struct Case {
    RaceEnd end;
    const char* name;
  };
  const Case cases[] = {
      {RaceEnd::Running, "running"},     {RaceEnd::Completed, "completed"},
      {RaceEnd::Crashed, "crashed"},     {RaceEnd::FuelEmpty, "fuel_empty"},
      {RaceEnd::TimeUp, "time_up"},      {RaceEnd::StuntsMissing, "stunts_missing"},
      {RaceEnd::TrialOver, "trial_over"}};
  for (const Case& c : cases) EXPECT_EQ(game::RaceEndName(c.end), c.name);
}

// Time is frozen here, yet without a controller the answer must stay Running. The frame after
// Destroy lets the static instance clear first.
TEST_F(RaceWatchTest, NothingToReadWithoutARaceController) {
  engine::Destroy(gm->gameObject());
  Frames(1);
  ASSERT_EQ(game::GameManager::instance, nullptr);
  engine::Time::SetTimeScale(0.0f);
  game::RaceWatch watch;
  EXPECT_EQ(watch.Observe(), RaceEnd::Running);
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
