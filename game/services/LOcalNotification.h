#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Keeps one daily reminder scheduled: every time the application goes to the
// background or comes back, the reminder moves to the same time the next day.
// One object per run; it survives scene loads and later copies remove themselves.
class LOcalNotification final : public engine::Behaviour {
  FLUME_COMPONENT(LOcalNotification)
 public:
  static inline engine::Ref<LOcalNotification> instanceNotification;
  static constexpr const char* kChannelId = "channel_id";

  std::string title = "notification title";
  std::string content = "notification content";

  // Cancels what the game has scheduled and schedules the reminder a day from now.
  void ScheduleReminder();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
};

}  // namespace game
