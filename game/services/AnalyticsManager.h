#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Sends the level-progress app events. One object per run; it survives scene loads.
class AnalyticsManager final : public engine::Behaviour {
  FLUME_COMPONENT(AnalyticsManager)
 public:
  static inline engine::Ref<AnalyticsManager> instance;

  // App event eventName, value 1, "LevelNo" = currentLevel and "State" = state. Needs no instance.
  static void LevelEvent(const std::string& eventName, int currentLevel, const std::string& state);
  void SendAppEvent(const std::string& eventName);
  void SendAppEvent(const std::string& eventName, int currentLevel, int tier);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
