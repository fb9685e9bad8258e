/*
 * Checks that a level event reaches the logger with its number and state, that the local log
 * writes one readable JSON object per line, and that a second manager gives way to the first. One
 * test swaps in a recording logger and reads back what arrived, another reads the log file from
 * disk. The logger and the manager instance are static state, so the code clears them by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalAnalyticsLog.h"
#include "game/services/RecordingAnalytics.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::AnalyticsManager;

class AnalyticsTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    // The logger is static and would outlive the test, so it is dropped before the engine goes
    // down.
    game::Analytics::SetLogger(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(AnalyticsTest, LevelEventCarriesLevelNumberAndState) {
  auto rec = std::make_shared<game::RecordingAnalytics>();
  game::Analytics::SetLogger(rec);
  AnalyticsManager::LevelEvent("Level", 7, "Start");
  ASSERT_EQ(rec->appEvents.size(), 1u);
  const auto& e = rec->appEvents[0];
  EXPECT_EQ(e.name, "Level");
  EXPECT_EQ(e.valueToSum, 1.0f);
  EXPECT_EQ(std::get<int>(e.parameters.at("LevelNo")), 7);
  EXPECT_EQ(std::get<std::string>(e.parameters.at("State")), "Start");
}

TEST_F(AnalyticsTest, LocalLogAppendsOneJsonObjectPerEvent) {
  game::LocalAnalyticsLog log;
  log.LogEvent("LevelProgression", "Started", "Level7");
  log.LogAppEvent("Levels", 1.0f, {{"level", 2}, {"tier", 200}, {"basit", std::string("50")}});
  std::ifstream in(UserFile("analytics.jsonl"));
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  // A third read must fail: two events give exactly two lines.
  EXPECT_FALSE(std::getline(in, extra));
  auto a = nlohmann::json::parse(first);
  EXPECT_EQ(a["name"], "LevelProgression");
  EXPECT_EQ(a["parameter"], "Started");
  EXPECT_EQ(a["value"], "Level7");
  auto b = nlohmann::json::parse(second);
  EXPECT_EQ(b["kind"], "app_event");
  // Types survive the file: 200 comes back as a JSON number, "50" as a string.
  EXPECT_EQ(b["parameters"]["tier"], 200);
  EXPECT_EQ(b["parameters"]["basit"], "50");
}

TEST_F(AnalyticsTest, SecondManagerRemovesItself) {
  // A pointer left from an earlier test would make the first component here look like the
  // duplicate.
  AnalyticsManager::instance = nullptr;
  auto* first = engine::GameObject::Create("a")->AddComponent<AnalyticsManager>();
  engine::GameObject::Create("b")->AddComponent<AnalyticsManager>();
  EXPECT_EQ(AnalyticsManager::instance, first);
  EXPECT_EQ(engine_->FindObjectsOfType<AnalyticsManager>().size(), 1u);
  EXPECT_TRUE(first->gameObject()->SurvivesSceneLoad());
}

}  // namespace
