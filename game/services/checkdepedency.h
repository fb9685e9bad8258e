#pragma once

#include "engine/core/Behaviour.h"
#include "game/services/AnalyticsLogger.h"

namespace game {

// Starts the analytics service's check of its platform dependencies when it is
// created; nothing waits for the answer. Also holds two analytics test operations
// for binding to controls.
class checkdepedency final : public engine::Behaviour {
  FLUME_COMPONENT(checkdepedency)
 public:
  void Awake() override;
  void Call1();
  void Call2();

  // What the completion does, on the main thread.
  static void DependenciesChecked(DependencyStatus status);
};

}  // namespace game
