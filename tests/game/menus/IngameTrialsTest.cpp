/*
 * Checks how a race with a lent character, vehicle or level starts and ends. Trial keys in Prefs
 * are set first, then Race builds a race scene without a course, and the GameManager takes its
 * level, character and vehicle from those keys. The tests then end the trial in several ways and
 * look at the keys, the HUD panels, the challenge clock and the player's progress. Keys that point
 * outside the catalogue must be dropped, leaving an ordinary race.
 */
#include "game/menus/IngameTrials.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/scenes/RaceHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race/FinishLine.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::GameManager;
using game::IngameTrials;
using game::PlayerMove;
namespace K = game::PrefKeys;

// Every number lies inside the catalogue, so the keys count as real trials and not as entries to
// be dropped.
void SetAllTrialKeys() {
  Prefs::SetInt(K::TrialCharacter, 1);
  Prefs::SetInt(K::TrialVehicle, 2);
  Prefs::SetInt(K::TrialLevel, 3);
}

// The members are public because the cases further down reach them through a reference to this
// class, from lambdas that capture nothing.
class IngameTrialsTest : public testsupport::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    eco = progresstest::MakeCatalogue();
  }
  // Trial keys and the time scale live outside the scene, so they are put back here to keep them
  // from reaching the next test.
  void TearDown() override {
    game::DeleteTrialKeys();
    engine::Time::SetTimeScale(1.0f);
    EngineTest::TearDown();
  }
  // A race scene of the chosen set without a course.
  void Race(int modeType) {
    // The set is static and has to be chosen before the scene loads, because the race settles its
    // kind of level when it starts.
    game::MainMenuController::modeType = modeType;
    engine_->RegisterScene(0, "Menu", [] { engine::GameObject::Create("menu-marker"); });
    engine_->RegisterScene(2, "Race", [this] {
      auto& e = engine::Engine::Get();
      // The scene shares the fixture's catalogue, so whatever a race pays or completes can be read
      // back through eco.
      e.CreateObject("EconomyManager")->AddComponent<game::EconomyManager>()->Game_Eco = eco;
      content::BuildRaceHud();
      e.CreateObject("GameManager")->AddComponent<GameManager>()->generateTrackAtStart = false;
    });
    engine_->LoadScene(2);
    // One frame runs before the instances are fetched, so the new scene's objects have had a
    // chance to start.
    Frames(1);
    gm = GameManager::instance;
    ui = game::UIController::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(ui, nullptr);
  }
  // Gives the case lambdas a public way to advance frames.
  void Step(int n) { Frames(n); }
  std::shared_ptr<game::GameEconomy> eco;
  GameManager* gm = nullptr;
  game::UIController* ui = nullptr;
};

TEST_F(IngameTrialsTest, EachKindRemovesItsOwnKeysAndAllRemovesEvery) {
  using T = IngameTrials::Trial;
  struct Case {
    T type;
    bool character, vehicle, level;  // left behind
  };
  const Case cases[] = {{T::Character, false, true, true},
                        {T::Vehicle, true, false, true},
                        {T::Level, true, true, false},
                        {T::All, false, false, false}};
  auto* trials = engine_->CreateObject("Trials")->AddComponent<IngameTrials>();
  for (const Case& c : cases) {
    // All three keys are set again for each row, so what is missing afterwards was removed by this
    // row's kind alone.
    SetAllTrialKeys();
    trials->TrialType = c.type;
    trials->DeleteTrialPref();
    EXPECT_EQ(Prefs::HasKey(K::TrialCharacter), c.character) << static_cast<int>(c.type);
    EXPECT_EQ(Prefs::HasKey(K::TrialVehicle), c.vehicle) << static_cast<int>(c.type);
    EXPECT_EQ(Prefs::HasKey(K::TrialLevel), c.level) << static_cast<int>(c.type);
  }
  // Nothing to remove is no fault.
  trials->DeleteTrialPref();
  EXPECT_FALSE(game::IsTrialRace());
}

TEST_F(IngameTrialsTest, TheEndOfATrialRemovesEveryKeyWhateverTheHudsKind) {
  Race(0);
  auto* hudTrials = ui->GetComponent<IngameTrials>();
  ASSERT_NE(hudTrials, nullptr);
  // The kind is set narrower than the trial on purpose: removal by kind would take just the level
  // key and leave the other two behind.
  hudTrials->TrialType = IngameTrials::Trial::Level;
  SetAllTrialKeys();
  ui->TrialCompleted();
  Frames(3 * 120);
  EXPECT_FALSE(game::IsTrialRace());
  EXPECT_TRUE(ui->TrialCompletedPanel->ActiveSelf());
}

TEST_F(IngameTrialsTest, ATrialEndsOnceStopsTheChallengeClockAndPaysNothing) {
  struct Case {
    const char* what;
    // A plain function pointer, so each way of ending receives the fixture as an argument instead
    // of capturing it.
    void (*end)(IngameTrialsTest&);
  };
  const Case cases[] = {
      {"the finish line",
       [](IngameTrialsTest& t) {
         ridertest::Water();
         // The rider starts at z 0 and the line's box, 1 deep around z 3, begins at 2.5. At 10
         // units a second that takes about a quarter of a second.
         ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, 0.0f});
         t.gm->mainPlayer = v.move;
         GameObject* line = engine::Engine::Get().CreateObject("FinishLine");
         line->SetTag("Finish");
         line->SetLayer(engine::LayerMask::LevelTriggers);
         line->transform()->SetPosition({0.0f, 1.0f, 3.0f});
         auto* box = line->AddComponent<engine::BoxCollider>();
         box->size = {6.0f, 4.0f, 1.0f};
         // As a trigger the box reports the rider passing through instead of stopping it like a
         // wall.
         box->isTrigger = true;
         line->AddComponent<game::FinishLine>();
         t.Step(3);
         v.body->SetVelocity({0.0f, 0.0f, 10.0f});
         t.Step(60);
         ASSERT_TRUE(v.move->isFinshed);
       }},
      {"the flips missing at the finish",
       [](IngameTrialsTest& t) {
         t.ui->StartCoroutine("FailOnSuccesses", t.ui->FailOnSuccesses());
       }},
      {"two ends at once",
       [](IngameTrialsTest& t) {
         // The second call comes in the same frame, before the first ending has had time to play
         // out.
         t.ui->TrialCompleted();
         t.ui->TrialCompleted();
       }},
  };
  for (const Case& c : cases) {
    // Each way of ending gets a fresh engine and an empty log, so the count of "Trial over" lines
    // below belongs to this case alone.
    StartOver();
    logLines_.clear();
    // The keys must be in place before Race, which is why currentLevel is expected to be 2
    // straight after it.
    Prefs::SetInt(K::TrialVehicle, 1);
    Prefs::SetInt(K::TrialLevel, 2);
    Race(1);
    ASSERT_EQ(gm->levelModes, game::LevelType::Challange) << c.what;
    ASSERT_EQ(gm->currentLevel, 2) << c.what;
    const int coins = eco->userstats.user_Coins;
    // A second and a half left on the challenge clock when the trial ends.
    gm->Reverse_Time = 1.5f;
    gm->timerEnabled = true;
    PlayerMove::isControllable = true;
    c.end(*this);
    EXPECT_FALSE(gm->timerEnabled) << c.what;
    // These frames run well beyond the second and a half left on the clock. Had it kept running,
    // it would have reached zero and opened the time-up panel over the trial's own.
    Frames(4 * 120);
    EXPECT_GT(gm->Reverse_Time, 0.0f) << c.what;
    EXPECT_FALSE(ui->FailedTimesUp->ActiveSelf()) << c.what;
    EXPECT_FALSE(ui->failedStuntPanelOnComplete->ActiveSelf()) << c.what;
    EXPECT_FALSE(ui->levelCompletePanel->ActiveSelf()) << c.what;
    EXPECT_TRUE(ui->TrialCompletedPanel->ActiveSelf()) << c.what;
    EXPECT_FALSE(game::IsTrialRace()) << c.what;
    EXPECT_EQ(eco->userstats.user_Coins, coins) << c.what;
    // Levels count from 1 and the list from 0, so index 1 is the level 2 that was raced.
    EXPECT_FALSE(eco->level_detailsChallange[1].completed) << c.what;
    EXPECT_EQ(Prefs::GetInt(K::ChallangeUnlocked, 1), 1) << c.what;
    int ends = 0;
    // A match at position 0 means the line starts with the text, and each such line adds 1.
    for (const auto& l : logLines_) ends += l.rfind("Trial over", 0) == 0;
    EXPECT_EQ(ends, 1) << c.what;
  }
}

// Vehicles and characters count from 0, so 3 is the last vehicle and 4 is too far. Levels count
// from 1, so 30 is the last while 0 and 31 name nothing. A rejected number falls back to the saved
// choice.
TEST_F(IngameTrialsTest, ATrialNumberOutsideItsListIsIgnored) {
  struct Case {
    const char* what;
    const char* key;
    int value;
    int level, character, vehicle;  // what the race takes
  };
  // The catalogue has 3 characters, 4 vehicles and 30 levels a set; the saved choice
  // is level 5 with character 0 and vehicle 0.
  const Case cases[] = {
      {"a vehicle past the list", K::TrialVehicle, 4, 5, 0, 0},
      {"a negative character", K::TrialCharacter, -1, 5, 0, 0},
      {"level 0", K::TrialLevel, 0, 5, 0, 0},
      {"a level past the set", K::TrialLevel, 31, 5, 0, 0},
      {"the last vehicle", K::TrialVehicle, 3, 5, 0, 3},
      {"the last level", K::TrialLevel, 30, 30, 0, 0},
  };
  for (const Case& c : cases) {
    StartOver();
    // Emptied for each row, or an error from an earlier bad number would still be found in the
    // rows that fit.
    errorLines_.clear();
    game::DeleteTrialKeys();
    Prefs::SetInt(K::CurrentLevel, 5);
    Prefs::SetInt(c.key, c.value);
    Race(0);
    EXPECT_EQ(gm->currentLevel, c.level) << c.what;
    EXPECT_EQ(gm->currentCharacter, c.character) << c.what;
    EXPECT_EQ(gm->currentVehicle, c.vehicle) << c.what;
    // Only the two rows with a valid key expect level 30 or vehicle 3, so the expected result also
    // tells whether an error should be logged.
    const bool fits = c.level == 30 || c.vehicle == 3;
    EXPECT_EQ(LoggedError("is outside its list"), !fits) << c.what;
    // A key that names nothing is dropped, so the race is an ordinary one.
    EXPECT_EQ(game::IsTrialRace(), fits) << c.what;
  }
}

}  // namespace
