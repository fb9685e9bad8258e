#include "game/services/AnalyticsLogger.h"
#include "game/services/LocalAnalyticsLog.h"

namespace game {

namespace {
std::shared_ptr<AnalyticsLogger>& Installed() {
  static std::shared_ptr<AnalyticsLogger> logger;
  return logger;
}
}  // namespace

AnalyticsLogger& Analytics::Logger() {
  auto& logger = Installed();
  if (!logger) logger = std::make_shared<LocalAnalyticsLog>();
  return *logger;
}

void Analytics::SetLogger(std::shared_ptr<AnalyticsLogger> logger) {
  Installed() = std::move(logger);
}

}  // namespace game
