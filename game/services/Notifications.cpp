/*
 * Keeps one notification service for the whole program: a NotificationSchedule made on the first
 * Service() call unless SetService came first, and made afresh after SetService(nullptr).
 */
#include "game/services/NotificationSchedule.h"
#include "game/services/NotificationService.h"

namespace game {

namespace {
std::shared_ptr<NotificationService>& Installed() {
  static std::shared_ptr<NotificationService> service;
  return service;
}
}  // namespace

NotificationService& Notifications::Service() {
  auto& service = Installed();
  if (!service) service = std::make_shared<NotificationSchedule>();
  return *service;
}

void Notifications::SetService(std::shared_ptr<NotificationService> service) {
  Installed() = std::move(service);
}

}  // namespace game
