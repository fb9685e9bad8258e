#pragma once

#include <string>
#include <vector>

#include "game/services/AnalyticsLogger.h"

namespace game {

// Keeps every event in memory, in order, so tests can check what was sent.
class RecordingAnalytics final : public AnalyticsLogger {
 public:
  struct Event {
    std::string name, parameterName, parameterValue;
    friend bool operator==(const Event&, const Event&) = default;
  };
  struct AppEvent {
    std::string name;
    std::optional<float> valueToSum;
    AppEventParameters parameters;
  };

  void LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue) override {
    events.push_back({name, parameterName, parameterValue});
    order.push_back("event:" + name);
  }
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const AppEventParameters& parameters) override {
    appEvents.push_back({name, valueToSum, parameters});
    order.push_back("app:" + name);
  }

  // The dependency check waits until the test answers it (from any thread).
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    dependencyCheck = std::move(done);
  }
  void SetLogLevelDebug() override { debugLevel = true; }

  std::function<void(DependencyStatus)> dependencyCheck;
  bool debugLevel = false;
  std::vector<Event> events;
  std::vector<AppEvent> appEvents;
  std::vector<std::string> order;  // both kinds interleaved as sent
};

}  // namespace game
