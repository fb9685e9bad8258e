#pragma once

#include <string>
#include <vector>

#include "game/services/NotificationService.h"

namespace game {

// The desktop's notification service: the schedule (channels and notifications with
// their first fire time and repeat) lives in notifications.json in the user folder,
// rewritten atomically at every change, where a desktop reminder tool can read it.
class NotificationSchedule final : public NotificationService {
 public:
  // An empty path means notifications.json in the user folder. What the file already
  // holds is the schedule to start from; a broken file is logged and replaced.
  explicit NotificationSchedule(std::string path = "");

  void CancelAllNotifications() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  void SendNotification(const Notification& notification, const std::string& channelId) override;
  std::vector<Notification> Scheduled() const override { return scheduled_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  // Reads the file again when the user folder changed since the last use.
  void EnsureLoaded();

  std::string FilePath() const;

 private:
  void Load();
  void Save() const;

  std::string path_;
  std::string loadedFrom_;
  std::vector<NotificationChannel> channels_;
  std::vector<Notification> scheduled_;
};

}  // namespace game
