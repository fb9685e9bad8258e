/*
 * Races the flume executable as a child process and judges it by its exit code, its last output
 * line and the files it leaves in the user folder. Both tests first load the career scene in the
 * test's own engine, so a course without a vehicle fails with its own message before a child
 * starts. One test then follows coins and unlocking through the save file; the other runs the
 * career levels to the finish.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>

#include "content/Scenes.h"
#include "engine/platform/Files.h"
#include "game/LevelSets.h"
#include "game/race/GameManager.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/EngineFixture.h"

namespace {

// The last line the executable printed on stdout, read as JSON.
nlohmann::json RaceJson(const std::string& args, int& code) {
  const std::string cmd = std::string(FLUME_BINARY_DIR) + "/flume " + args + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string last;
  char buf[1024];
  while (p && std::fgets(buf, sizeof buf, p)) last = buf;
  const int status = p ? ::pclose(p) : -1;
  // A pipe that failed to open gives status -1, which WIFEXITED rejects. Like a child ended by a
  // signal, it leaves code at -1, which cannot pass for a good exit.
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // With exceptions off, empty or malformed text gives a discarded value, for which is_object() is
  // false.
  return nlohmann::json::parse(last, nullptr, false);
}

class AutoplayRaceTest : public testsupport::EngineTest {
 protected:
  // Whether the career race scene puts a vehicle on the course.
  bool SceneHasVehicle() {
    content::RegisterScenes(*engine_);
    engine_->LoadScene(game::kCareerRaceScene);
    Frames(3);
    return game::GameManager::instance && game::GameManager::instance->mainPlayer;
  }
};

TEST_F(AutoplayRaceTest, LevelOneCompletesAndIsSaved) {
  ASSERT_TRUE(SceneHasVehicle()) << "the career race scene puts no vehicle on the course";
  // A first, short run creates the save file as a new player has it.
  int code = -1;
  RaceJson("--headless --autoplay --level 1 --max-seconds 0.5 --json", code);
  ASSERT_EQ(code, 0);
  pugi::xml_document before;
  ASSERT_TRUE(before.load_file(UserFile("GameSave01.dat").c_str()));
  // A missing node anywhere on this path ends in the default -1, so the check below tells an
  // absent balance from zero coins.
  const int coinsBefore =
      before.child("root").child("UserStats").child("Coins").attribute("value").as_int(-1);
  ASSERT_GE(coinsBefore, 0);

  const nlohmann::json j = RaceJson("--headless --autoplay --level 1 --json", code);
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(j.is_object());
  ASSERT_EQ(j.value("outcome", ""), "completed") << j.dump();
  EXPECT_GE(j.value("stars", 0), 1);
  const int paid = j.value("rewarded_coins", -1);
  EXPECT_GT(paid, 0);

  pugi::xml_document after;
  ASSERT_TRUE(after.load_file(UserFile("GameSave01.dat").c_str()));
  const pugi::xml_node root = after.child("root");
  const pugi::xml_node level = root.child("Levels").find_child_by_attribute("Level", "id", "1");
  ASSERT_TRUE(level);
  EXPECT_STREQ(level.attribute("completed").value(), "True");
  // The payment must be added once to the earlier balance: 500 coins before and 120 paid must read
  // 620.
  EXPECT_EQ(root.child("UserStats").child("Coins").attribute("value").as_int(-1),
            coinsBefore + paid);
  const auto prefs = engine::ReadFile(UserFile("prefs.json"));
  ASSERT_TRUE(prefs);
  const nlohmann::json store = nlohmann::json::parse(*prefs, nullptr, false);
  EXPECT_EQ(store.value("LevelsUnlocked", 0), 2) << *prefs;
}

// Every career level, each in its own case so they race side by side.
class AutoplayCareerTest : public AutoplayRaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayCareerTest, Completes) {
  ASSERT_TRUE(SceneHasVehicle()) << "the career race scene puts no vehicle on the course";
  const int level = GetParam();
  int code = -1;
  // The level doubles as the seed, so level 7 always races with seed 7 and a failure can be
  // repeated.
  const nlohmann::json j =
      RaceJson("--headless --autoplay --level " + std::to_string(level) + " --seed " +
                   std::to_string(level) + " --max-seconds 150 --json",
               code);
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("outcome", ""), "completed") << "level " << level << ": " << j.dump();
  EXPECT_EQ(j.value("level", 0), level);
  EXPECT_GT(j.value("race_time", 0.0), 0.0);
}

// Range leaves out its end, so these are levels 1 to 30.
INSTANTIATE_TEST_SUITE_P(Career, AutoplayCareerTest, ::testing::Range(1, 31));

}  // namespace
