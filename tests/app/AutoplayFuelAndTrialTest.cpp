#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

// Races the executable with the fixture's user folder; returns its last line as JSON.
nlohmann::json Race(const std::string& env, const std::string& args) {
  const std::string cmd =
      env + " " + std::string(FLUME_BINARY_DIR) + "/flume " + args + " --json 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string last;
  char buf[1024];
  while (p && std::fgets(buf, sizeof buf, p)) last = buf;
  if (p) ::pclose(p);
  return nlohmann::json::parse(last, nullptr, false);
}

nlohmann::json ReadJson(const std::string& path) {
  const auto text = engine::ReadFile(path);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

class AutoplayFuelAndTrialTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A first, short run creates the save file and the store as a new player has them.
    const nlohmann::json first = Race("", "--headless --autoplay --level 1 --max-seconds 0.5");
    ASSERT_TRUE(first.is_object());
    ASSERT_TRUE(engine::ReadFile(UserFile("GameSave01.dat")));
  }
};

TEST_F(AutoplayFuelAndTrialTest, TrialKeysInTheStoreMakeTheNextRaceATrialThatPaysNothing) {
  nlohmann::json store = ReadJson(UserFile("prefs.json"));
  ASSERT_TRUE(store.is_object());
  store["TrialVehicle"] = 2;
  store["TrialLevel"] = 3;
  ASSERT_TRUE(engine::WriteFileAtomic(UserFile("prefs.json"), store.dump(2)));
  const auto saveBefore = engine::ReadFile(UserFile("GameSave01.dat"));

  const nlohmann::json j = Race("", "--headless --autoplay --level 1");
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("outcome", ""), "trial_over") << j.dump();
  EXPECT_EQ(j.value("level", 0), 3);
  EXPECT_EQ(j.value("rewarded_coins", -1), 0);
  EXPECT_EQ(j.value("stars", -1), 0);
  // Vehicle 3's tank is 70 units: more than the 60 of the saved vehicle.
  EXPECT_GT(j.value("fuel_left", 0.0), 60.0) << j.dump();
  EXPECT_EQ(engine::ReadFile(UserFile("GameSave01.dat")), saveBefore);
  store = ReadJson(UserFile("prefs.json"));
  for (const char* key : {"TrialVehicle", "TrialLevel", "TrialCharacter"})
    EXPECT_FALSE(store.contains(key)) << key;
  EXPECT_EQ(store.value("LevelsUnlocked", 0), 1);

  // The keys are gone, so the next race is an ordinary one again.
  const nlohmann::json next = Race("", "--headless --autoplay --level 1");
  EXPECT_EQ(next.value("outcome", ""), "completed") << next.dump();
  EXPECT_EQ(next.value("level", 0), 1);
}

TEST_F(AutoplayFuelAndTrialTest, AShortTankRunsDryAndSavesNothing) {
  // The shipped designer data, with the default vehicle's tank cut to three units.
  const std::filesystem::path content = userFolder_ / "content";
  std::filesystem::create_directories(content);
  const std::string shipped = FLUME_CONTENT_DIR;
  nlohmann::json economy = ReadJson(shipped + "/economy.json");
  ASSERT_TRUE(economy.is_object());
  economy["vehicles"][0]["fuelTime"] = 3;
  ASSERT_TRUE(engine::WriteFileAtomic((content / "economy.json").string(), economy.dump()));
  std::filesystem::copy_file(shipped + "/tracks.json", content / "tracks.json");
  const auto saveBefore = engine::ReadFile(UserFile("GameSave01.dat"));

  const nlohmann::json j =
      Race("FLUME_CONTENT_DIR=" + content.string(), "--headless --autoplay --level 2");
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("outcome", ""), "fuel_empty") << j.dump();
  EXPECT_EQ(j.value("fuel_left", -1.0), 0.0);
  EXPECT_EQ(j.value("refills", -1), 0);
  EXPECT_LT(j.value("race_time", 99.0), 6.0);
  EXPECT_EQ(engine::ReadFile(UserFile("GameSave01.dat")), saveBefore);
  EXPECT_EQ(ReadJson(UserFile("prefs.json")).value("LevelsUnlocked", 0), 1);
  const auto log = engine::ReadFile(UserFile("analytics.jsonl"));
  ASSERT_TRUE(log);
  EXPECT_NE(log->find(R"("parameter":"FuelFailed")"), std::string::npos) << *log;
  EXPECT_NE(log->find(R"("State":"FuelFailed")"), std::string::npos) << *log;
}

TEST_F(AutoplayFuelAndTrialTest, TheReportCarriesTheFuelLeftAndTheTanksPickedUp) {
  const nlohmann::json j = Race("", "--headless --autoplay --level 4");
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("outcome", ""), "completed") << j.dump();
  // The one tank mid-course is on the line; the rest of the race burns from a full tank.
  EXPECT_EQ(j.value("refills", -1), 1);
  const double left = j.value("fuel_left", -1.0);
  EXPECT_GT(left, 40.0);
  EXPECT_LE(left, 60.0);
}

}  // namespace
