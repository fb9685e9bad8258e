#pragma once

#include <future>
#include <string>

#include "game/services/AnalyticsLogger.h"

namespace game {

// The desktop's analytics service: appends one JSON object per event to
// analytics.jsonl in the user folder, so what a player did can be read back.
class LocalAnalyticsLog final : public AnalyticsLogger {
 public:
  // An empty path means analytics.jsonl in the user folder, resolved at each write.
  explicit LocalAnalyticsLog(std::string path = "");

  void LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue) override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const AppEventParameters& parameters) override;
  // The desktop's one dependency: a user folder the log can be appended to.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetLogLevelDebug() override;
  ~LocalAnalyticsLog() override;

  std::string FilePath() const;

 private:
  void Append(const std::string& line);
  std::string path_;
  bool debug_ = false;
  std::future<void> check_;
};

}  // namespace game
