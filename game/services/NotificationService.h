#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace game {

enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
  friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

// One scheduled notification; a repeat of 0 seconds fires once.
struct Notification {
  std::string title;
  std::string text;
  engine::DateTime fireTime;
  long long repeatIntervalSeconds = 0;
  std::string smallIcon;
  std::string largeIcon;
  std::string channel;
  friend bool operator==(const Notification&, const Notification&) = default;
};

// The platform's local notification service.
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void CancelAllNotifications() = 0;
  // Registering a channel again replaces it.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void SendNotification(const Notification& notification, const std::string& channelId) = 0;
  // What is scheduled now, in the order it was sent.
  virtual std::vector<Notification> Scheduled() const = 0;
};

// Where the game's notifications go: the desktop's schedule file by default, a
// recording fake in tests.
class Notifications {
 public:
  static NotificationService& Service();
  static void SetService(std::shared_ptr<NotificationService> service);
};

// Keeps the schedule in memory and every call in order, for tests.
class RecordingNotifications final : public NotificationService {
 public:
  void CancelAllNotifications() override {
    calls.push_back("CancelAll");
    scheduled.clear();
  }
  void RegisterChannel(const NotificationChannel& c) override {
    calls.push_back("RegisterChannel " + c.id);
    channels.push_back(c);
  }
  void SendNotification(const Notification& n, const std::string& channelId) override {
    calls.push_back("Send " + channelId);
    scheduled.push_back(n);
    scheduled.back().channel = channelId;
  }
  std::vector<Notification> Scheduled() const override { return scheduled; }

  std::vector<std::string> calls;
  std::vector<NotificationChannel> channels;
  std::vector<Notification> scheduled;
};

}  // namespace game
