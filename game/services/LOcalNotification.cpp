/*
 * Keeps a single surviving object that rebuilds the daily reminder on each pause callback: it
 * clears the schedule, registers the channel and sends one notification again.
 */
#include "game/services/LOcalNotification.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/services/NotificationService.h"

namespace game {

namespace {
constexpr long long kDay = 24 * 60 * 60;
}

void LOcalNotification::Awake() {
  // A later copy leaves before it takes the instance; its OnDestroy then finds another object
  // there and leaves the pointer alone.
  if (instanceNotification && instanceNotification != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instanceNotification = this;
  engine::DontDestroyOnLoad(gameObject());
}

void LOcalNotification::OnDestroy() {
  if (instanceNotification == this) instanceNotification = nullptr;
}

// Going away and coming back both move the reminder: it is due a day after the
// player was last seen.
void LOcalNotification::OnApplicationPause(bool) {
  if (instanceNotification == this) ScheduleReminder();
}

void LOcalNotification::ScheduleReminder() {
  NotificationService& service = Notifications::Service();
  // Without the cancel, each pause or resume would add one more reminder.
  service.CancelAllNotifications();
  // The channel has to exist before the send: NotificationSchedule drops a notification whose
  // channel it does not know.
  service.RegisterChannel(
      {kChannelId, "Default Channel", NotificationImportance::High, "Generic notifications"});
  Notification reminder;
  reminder.title = title;
  reminder.text = content;
  reminder.fireTime = engine::DateTime::Now().AddSeconds(kDay);
  reminder.repeatIntervalSeconds = kDay;
  reminder.smallIcon = "icon_0";
  reminder.largeIcon = "icon_1";
  service.SendNotification(reminder, kChannelId);
}

}  // namespace game
