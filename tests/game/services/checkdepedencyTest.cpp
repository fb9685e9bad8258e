/*
 * Runs the dependency check and the analytics calls against a recording logger and reads back what
 * was captured. The fixture installs a fresh recorder as the global logger before a test body
 * runs, so components created in the test report to it without being handed a reference. The first
 * test feeds a status in from a second thread and separates what happens there from what the next
 * frame does. The last test leaves the recorder aside and questions the local log service
 * directly, waiting on futures.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Files.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalAnalyticsLog.h"
#include "game/services/RecordingAnalytics.h"
#include "game/services/checkdepedency.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::DependencyStatus;
using E = game::RecordingAnalytics::Event;

class checkdepedencyTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    analytics = std::make_shared<game::RecordingAnalytics>();
    game::Analytics::SetLogger(analytics);
  }
  void TearDown() override {
    // Clears the global logger before the engine goes down, so this test's recorder is not left
    // installed for the next one.
    game::Analytics::SetLogger(nullptr);
    EngineTest::TearDown();
  }
  std::shared_ptr<game::RecordingAnalytics> analytics;
};

TEST_F(checkdepedencyTest, TheAnswerFromAnotherThreadIsLoggedOnTheMainThread) {
  struct Case {
    DependencyStatus status;
    const char* logged;
    bool debug;
  };
  const Case cases[] = {
      {DependencyStatus::Available, "DepdencySolved", true},
      {DependencyStatus::UnavailableMissing,
       "Could not resolve all analytics dependencies: UnavailableMissing", false},
  };
  for (const Case& c : cases) {
    // The Available case leaves debugLevel true, so without this reset the second case would fail
    // both of its checks for false.
    analytics->debugLevel = false;
    errorLines_.clear();
    logLines_.clear();
    engine::GameObject::Create("Check")->AddComponent<game::checkdepedency>();
    // The callback has to be in place as soon as the component is added, with no frame run. A
    // fatal assert, because the thread below calls it.
    ASSERT_TRUE(analytics->dependencyCheck);
    std::thread service([&] { analytics->dependencyCheck(c.status); });
    // Once joined, the answer has surely been delivered, so the checks that nothing happened yet
    // mean something and race with no other thread.
    service.join();
    // Nothing happens on the service's thread ...
    EXPECT_FALSE(Logged(c.logged));
    EXPECT_FALSE(analytics->debugLevel);
    // ... the next frame acts on it.
    Frames(1);
    EXPECT_TRUE(Logged(c.logged));
    // A solved check is chatter, not a fault on the console.
    EXPECT_EQ(LoggedError(c.logged), !c.debug);
    EXPECT_EQ(analytics->debugLevel, c.debug);
    EXPECT_FALSE(engine::MainThread::HasPending());
  }
}

TEST_F(checkdepedencyTest, TestOperationsSendTheirEvents) {
  engine::GameObject* holder = engine::GameObject::Create("Analytics");
  holder->AddComponent<game::AnalyticsManager>();
  auto* check = holder->AddComponent<game::checkdepedency>();
  check->Call1();
  check->Call2();
  const std::vector<E> events = {{"MainMenu_IOS", "MainMenuPanel_IOS", "Start_IOS"},
                                 {"MainMenu", "MainMenuPanel", "Start"}};
  EXPECT_EQ(analytics->events, events);
  ASSERT_EQ(analytics->appEvents.size(), 2u);
  EXPECT_EQ(analytics->appEvents[0].name, "CallAdds");
  EXPECT_TRUE(analytics->appEvents[0].parameters.empty());
  EXPECT_EQ(analytics->appEvents[1].name, "Levels");
  // std::get throws if another type is held, so this also pins the types: level and tier are ints,
  // while "50" stays a string.
  EXPECT_EQ(std::get<int>(analytics->appEvents[1].parameters.at("level")), 2);
  EXPECT_EQ(std::get<int>(analytics->appEvents[1].parameters.at("tier")), 200);
  EXPECT_EQ(std::get<std::string>(analytics->appEvents[1].parameters.at("basit")), "50");
}

TEST_F(checkdepedencyTest, DesktopServiceNeedsAWritableUserFolder) {
  game::LocalAnalyticsLog log;
  std::promise<DependencyStatus> answer;
  // The lambda holds the promise by reference. Waiting in get() keeps the promise alive until the
  // answer is in, whichever thread brings it.
  log.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answer.set_value(s); });
  EXPECT_EQ(answer.get_future().get(), DependencyStatus::Available);
  // A file where the log's folder should be.
  ASSERT_TRUE(engine::WriteFileAtomic(UserFile("not-a-folder"), "a file"));
  game::LocalAnalyticsLog blocked(UserFile("not-a-folder") + "/analytics.jsonl");
  std::promise<DependencyStatus> refused;
  blocked.CheckAndFixDependenciesAsync([&](DependencyStatus s) { refused.set_value(s); });
  EXPECT_EQ(refused.get_future().get(), DependencyStatus::UnavailablePermission);
}

}  // namespace
