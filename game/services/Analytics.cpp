/*
 * Holds the one logger that analytics events go through and turns dependency statuses into text.
 * The logger is created on first use, so callers need no set-up. A replacement, or a reset to
 * null, takes effect at the next Logger() call.
 */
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

std::string DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

// Do not keep a reference from Logger() across this call: the old logger is destroyed if this was
// its last owner.
void Analytics::SetLogger(std::shared_ptr<AnalyticsLogger> logger) {
  Installed() = std::move(logger);
}

}  // namespace game
