#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace game {

// A parameter value of an app event: a whole number or a text.
using AppEventValue = std::variant<int, std::string>;
using AppEventParameters = std::map<std::string, AppEventValue>;

// What the analytics service's check of its platform dependencies found.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
std::string DependencyStatusName(DependencyStatus status);

// The two analytics services the game reports to. Sending is fire-and-forget:
// nothing in the game reads a result or waits for delivery.
class AnalyticsLogger {
 public:
  virtual ~AnalyticsLogger() = default;
  // An event of the analytics logger: name, one parameter name and one text value.
  virtual void LogEvent(const std::string& name, const std::string& parameterName,
                        const std::string& parameterValue) = 0;
  // An event of the app-event logger: name, a value to sum (absent or, as the game
  // always passes, 1) and named parameters.
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const AppEventParameters& parameters) = 0;
  // Checks (and where it can, fixes) what the service needs from the platform, off
  // the main thread; `done` may be called on any thread. Events are accepted before
  // and whatever the answer. The default has nothing to check.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (done) done(DependencyStatus::Available);
  }
  // The service's own diagnostics at debug level (once its dependencies are there).
  virtual void SetLogLevelDebug() {}
};

// Where the game's analytics go: the local log by default, a recording fake in tests.
class Analytics {
 public:
  static AnalyticsLogger& Logger();
  // Installs a logger (tests); nullptr goes back to the local log.
  static void SetLogger(std::shared_ptr<AnalyticsLogger> logger);
};

}  // namespace game
