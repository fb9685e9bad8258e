/*
 * Checks how a race chooses, shows and replaces its ghost. Most tests save a made-up ghost, load a
 * real race scene and then look at the keeper, the track that was laid or the file on disk.
 * Finishes are staged by setting the race timer and calling LevelComplete, so no test has to ride
 * the course. The requested seed, the level, the ghost setting and the ghost file must be in place
 * before the scene loads, because they decide which course is built and whether a ghost is raced.
 */
#include "game/ghost/GhostKeeper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/Scenes.h"
#include "content/TrackOrders.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/ghost/GhostFile.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/track/TrackGenerator.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::GhostKeeper;
using game::GhostRun;

TEST(GhostGap, AheadReadsMinusBehindPlusToTheHundredth) {
  struct Case {
    float gap;
    const char* text;
  };
  // A gap that rounds to zero carries no sign, whichever side it came from. The float nearest
  // -12.345 lies slightly beyond it, at about -12.3450003, so it rounds to -12.35.
  const Case cases[] = {{-0.42f, "-0.42"}, {1.1f, "+1.10"},   {0.001f, "0.00"},
                        {-0.0f, "0.00"},   {65.5f, "+65.50"}, {-12.345f, "-12.35"}};
  for (const Case& c : cases) EXPECT_EQ(GhostKeeper::GapText(c.gap), c.text) << c.gap;
}

class GhostKeeperTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The seed is static and outlives the engine of one test, so it is cleared on both sides to
    // keep one test from choosing the next one's course.
    GhostKeeper::requestedSeed.reset();
    content::RegisterScenes(*engine_);
  }
  void TearDown() override {
    GhostKeeper::requestedSeed.reset();
    EngineTest::TearDown();
  }
  // A completed run of career level `level` on the course of `seed`, finishing at `time`.
  static GhostRun Ghost(int level, std::uint32_t seed, float time) {
    GhostRun run;
    const auto& orders = content::GameTrackOrders().career;
    // Levels count from 1 and the list from 0. Taking the order from the game's own list makes the
    // ghost match the course of that level, without which it would be ignored.
    run.course = {"career", level, orders[static_cast<std::size_t>(level - 1)], seed};
    run.raceTime = time;
    run.completed = true;
    run.checkpointTimes = {time / 2.0f};
    // Three poses lie at the start, at half time and at the finish. For a 30 second ghost they are
    // at 0, 15 and 30 s, with z at 3, 53 and 103. The height is 0.2 in all of them, so a test can
    // check it without knowing how far the ghost has got.
    for (int i = 0; i < 3; ++i) {
      game::GhostPose p;
      p.raceTime = static_cast<float>(i) * time / 2.0f;
      p.position = {0.0f, 0.2f, 3.0f + 50.0f * static_cast<float>(i)};
      run.poses.push_back(p);
    }
    return run;
  }
  // Loads career level `level` and returns where its segments were laid.
  std::vector<engine::Vec3> RaceCourse(int level) {
    // The level is set before the scene loads, as the race reads it while it is set up. The two
    // frames let that finish before the track is read.
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
    engine_->LoadScene(game::kCareerRaceScene);
    Frames(2);
    std::vector<engine::Vec3> at;
    const game::GameManager* gm = game::GameManager::instance;
    // An empty result means that no track was found, so a test comparing two courses must first
    // make sure one of them is not empty.
    if (!gm || !gm->trackGenerator) return at;
    for (const auto& seg : gm->trackGenerator->generatedTrackObjects)
      if (seg) at.push_back(seg->transform()->position());
    return at;
  }
};

TEST_F(GhostKeeperTest, TheCourseIsRebuiltFromTheGhostsSeed) {
  GhostKeeper::requestedSeed = 4242u;
  // No ghost is saved yet, so these two races depend on the requested seed alone. They show that
  // the seed changes the layout, without which the later match with the ghost's seed 4242 would
  // prove nothing.
  const std::vector<engine::Vec3> seeded = RaceCourse(5);
  GhostKeeper::requestedSeed = 777u;
  const std::vector<engine::Vec3> other = RaceCourse(5);
  ASSERT_FALSE(seeded.empty());
  ASSERT_NE(seeded, other) << "two seeds lay the gaps and heights apart";

  GhostKeeper::requestedSeed.reset();
  ASSERT_TRUE(game::GhostFile::Save(game::GhostFile::PathFor("career", 5), Ghost(5, 4242u, 30.0f)));
  EXPECT_EQ(RaceCourse(5), seeded) << "with a ghost the race rides the ghost's course";
  ASSERT_NE(GhostKeeper::instance, nullptr);
  EXPECT_TRUE(GhostKeeper::instance->racingGhost());
  ASSERT_TRUE(GhostKeeper::instance->racedGhostTime);
  EXPECT_FLOAT_EQ(*GhostKeeper::instance->racedGhostTime, 30.0f);
  EXPECT_TRUE(engine::Engine::Get().Find("GhostRider")) << "the see-through copy rides along";
}

TEST_F(GhostKeeperTest, TheSeeThroughCopyIsPlacedOnlyWhileTheRaceIsWatched) {
  ASSERT_TRUE(game::GhostFile::Save(game::GhostFile::PathFor("career", 3), Ghost(3, 5u, 30.0f)));
  GhostKeeper::requestedSeed = 5u;
  RaceCourse(3);
  engine::GameObject* copy = engine::Engine::Get().Find("GhostRider");
  ASSERT_TRUE(copy);
  EXPECT_FLOAT_EQ(copy->transform()->position().y, 0.2f) << "on the ghost's path";
  engine_->SetWatched(false);
  // A height that no pose has. If the copy were still being placed, it would be back at 0.2 after
  // the next frames.
  copy->transform()->SetPosition({0.0f, 100.0f, 0.0f});
  Frames(3);
  EXPECT_FLOAT_EQ(copy->transform()->position().y, 100.0f) << "nobody sees it: left be";
  engine_->SetWatched(true);
  Frames(1);
  EXPECT_FLOAT_EQ(copy->transform()->position().y, 0.2f) << "watched again: back on its path";
}

TEST_F(GhostKeeperTest, AGhostIsNotRacedOnAnotherSeedOrWithTheSettingOff) {
  ASSERT_TRUE(game::GhostFile::Save(game::GhostFile::PathFor("career", 2), Ghost(2, 99u, 30.0f)));
  struct Case {
    const char* what;
    std::optional<std::uint32_t> seed;
    int setting;
    bool raced;
  };
  // With no seed requested the race takes the ghost's own, 99. Asking for 99 gives the same
  // course, so the ghost is raced as well, while 100 lays another course on which its path would
  // not fit.
  const Case cases[] = {{"no seed asked for", std::nullopt, 1, true},
                        {"the ghost's own seed", 99u, 1, true},
                        {"another seed", 100u, 1, false},
                        {"the setting off", std::nullopt, 0, false}};
  for (const Case& c : cases) {
    GhostKeeper::requestedSeed = c.seed;
    engine::Prefs::SetInt(game::PrefKeys::Ghost, c.setting);
    RaceCourse(2);
    ASSERT_NE(GhostKeeper::instance, nullptr) << c.what;
    EXPECT_EQ(GhostKeeper::instance->racingGhost(), c.raced) << c.what;
    EXPECT_EQ(GhostKeeper::instance->racedGhostTime.has_value(), c.raced) << c.what;
  }
}

TEST_F(GhostKeeperTest, AGhostOfAnotherCourseOrDamagedIsIgnoredWithALogLine) {
  GhostRun moved = Ghost(4, 5u, 30.0f);
  // The level and the seed still fit, so only the order of the track pieces gives this ghost away.
  moved.course.order = "1,2,3";
  const std::string path = game::GhostFile::PathFor("career", 4);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"another course", game::GhostFile::Encode(moved), "names another course"},
      {"garbage", "garbage over the ghost", "not a ghost file"},
      {"cut short", game::GhostFile::Encode(Ghost(4, 5u, 30.0f)).substr(0, 40), "truncated"}};
  std::filesystem::create_directories(UserFile("ghosts"));
  for (const Case& c : cases) {
    // The bytes are written directly, since Save takes only a whole run and could not produce
    // garbage or a cut file.
    ASSERT_TRUE(engine::WriteFileAtomic(path, c.bytes));
    // Lines from the scene loaded for the case before would otherwise satisfy the checks of this
    // one.
    logLines_.clear();
    errorLines_.clear();
    RaceCourse(4);
    ASSERT_NE(GhostKeeper::instance, nullptr);
    EXPECT_FALSE(GhostKeeper::instance->racingGhost()) << c.what;
    EXPECT_TRUE(Logged(path + " is ignored")) << c.what;
    EXPECT_TRUE(Logged(c.reason)) << c.what;
  }
}

TEST_F(GhostKeeperTest, TheHudShowsTheGapAtTheCheckpointAndAtTheFinish) {
  ASSERT_TRUE(game::GhostFile::Save(game::GhostFile::PathFor("career", 1), Ghost(1, 3u, 30.0f)));
  RaceCourse(1);
  GhostKeeper* keeper = GhostKeeper::instance;
  game::GameManager* gm = game::GameManager::instance;
  ASSERT_TRUE(keeper && gm && keeper->gapText);
  ASSERT_TRUE(keeper->racingGhost());
  // The ghost passed the checkpoint at 15.00 s; this run does at 15.42 s.
  game::Checkpoint* mid = nullptr;
  for (game::Checkpoint* c : engine::FindObjectsOfType<game::Checkpoint>())
    if (!c->isStartLineCheckpoint) mid = c;
  ASSERT_NE(mid, nullptr);
  // Timer and last checkpoint are set by hand in place of riding there. The gap is own time less
  // ghost time: 15.42 - 15.00 gives +0.42, and at the finish 28.90 - 30.00 gives -1.10.
  gm->gameplayTimer = 15.42f;
  game::Checkpoint::lastPoint = mid->gameObject();
  Frames(1);
  EXPECT_TRUE(keeper->gapText->gameObject()->ActiveInHierarchy());
  EXPECT_EQ(keeper->gapText->text, "+0.42");
  EXPECT_GT(keeper->gapText->color.r, 0.8f) << "red: behind";
  // It finishes 1.10 s ahead of the ghost's 30.00 s.
  gm->gameplayTimer = 28.9f;
  gm->LevelComplete(4.0f);
  Frames(1);
  EXPECT_EQ(keeper->gapText->text, "-1.10");
  EXPECT_GT(keeper->gapText->color.g, 0.8f) << "green: ahead";
  EXPECT_LT(keeper->gapText->color.r, 0.5f);
  // A faster run replaces the ghost.
  EXPECT_TRUE(keeper->ghostSaved);
  GhostRun stored;
  std::string why;
  ASSERT_TRUE(game::GhostFile::Load(game::GhostFile::PathFor("career", 1), stored, why)) << why;
  EXPECT_FLOAT_EQ(stored.raceTime, 28.9f);
  // No seed was requested here, so the 3 can only have come from the ghost that was raced, and the
  // new ghost must carry it on.
  EXPECT_EQ(stored.course.seed, 3u) << "on the course it was raced on";
  // The last checkpoint is static and would still be set when the next test starts its race.
  game::Checkpoint::lastPoint = {};
}

TEST_F(GhostKeeperTest, OnlyAFasterRunReplacesTheGhost) {
  struct Case {
    float finish;
    bool replaces;
  };
  // An equal time does not replace the ghost; the run must be strictly faster. The 30 second ghost
  // is saved afresh for each case, so no case depends on what the one before left behind.
  for (const Case c : {Case{30.5f, false}, Case{30.0f, false}, Case{29.99f, true}}) {
    const std::string path = game::GhostFile::PathFor("career", 6);
    ASSERT_TRUE(game::GhostFile::Save(path, Ghost(6, 8u, 30.0f)));
    RaceCourse(6);
    game::GameManager* gm = game::GameManager::instance;
    ASSERT_TRUE(gm && GhostKeeper::instance);
    gm->gameplayTimer = c.finish;
    gm->LevelComplete(4.0f);
    Frames(1);
    EXPECT_EQ(GhostKeeper::instance->ghostSaved, c.replaces) << c.finish;
    GhostRun stored;
    std::string why;
    ASSERT_TRUE(game::GhostFile::Load(path, stored, why)) << why;
    EXPECT_FLOAT_EQ(stored.raceTime, c.replaces ? c.finish : 30.0f) << c.finish;
  }
}

TEST_F(GhostKeeperTest, TheFirstCompletedRunBecomesTheGhostButABonusRaceKeepsNone) {
  RaceCourse(7);
  game::GameManager* gm = game::GameManager::instance;
  ASSERT_TRUE(gm && GhostKeeper::instance);
  // There is no ghost for this level yet, so there is no time to beat and any completed run is
  // kept.
  EXPECT_FALSE(GhostKeeper::instance->racedGhostTime);
  gm->gameplayTimer = 44.0f;
  gm->LevelComplete(4.0f);
  Frames(1);
  EXPECT_TRUE(GhostKeeper::instance->ghostSaved);
  EXPECT_TRUE(engine::FileExists(game::GhostFile::PathFor("career", 7)));

  game::GameManager::levelsPlayed = 1000;  // the next race is a bonus level
  engine_->LoadScene(game::kBonusRaceScene);
  Frames(2);
  // Loading the bonus scene brings a new manager, so the pointer is read again and the old one
  // must not be used.
  gm = game::GameManager::instance;
  ASSERT_TRUE(gm && GhostKeeper::instance);
  // Makes sure the race really is a bonus level. In a career race the checks below would be about
  // the wrong kind of run.
  ASSERT_EQ(gm->levelModes, game::LevelType::BonusLevel);
  gm->gameplayTimer = 10.0f;
  gm->LevelComplete(4.0f);
  Frames(1);
  EXPECT_FALSE(GhostKeeper::instance->ghostSaved);
  EXPECT_FALSE(std::filesystem::exists(
      UserFile("ghosts/bonus-" + std::to_string(gm->currentLevel) + ".ghost")));
  // This count is static as well. Left at 1000, it would turn a later test's race into a bonus
  // level.
  game::GameManager::levelsPlayed = 0;
}

}  // namespace
