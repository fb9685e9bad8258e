#include "game/services/checkdepedency.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void checkdepedency::Awake() {
  Expose("Call1", &checkdepedency::Call1);
  Expose("Call2", &checkdepedency::Call2);
  // The service answers on a thread of its own; the answer is logged and acted on
  // from the main thread, where the log and the service's settings live.
  engine::MainThread::Attach();
  Analytics::Logger().CheckAndFixDependenciesAsync([](DependencyStatus status) {
    engine::MainThread::Post([status] { DependenciesChecked(status); });
  });
}

void checkdepedency::DependenciesChecked(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    engine::LogError("Could not resolve all analytics dependencies: " +
                     DependencyStatusName(status));
    return;
  }
  Analytics::Logger().SetLogLevelDebug();
  engine::LogDebug("DepdencySolved");
}

void checkdepedency::Call1() {
  if (auto* manager = engine::FindObjectOfType<AnalyticsManager>())
    manager->SendAppEvent("CallAdds");
  Analytics::Logger().LogEvent("MainMenu_IOS", "MainMenuPanel_IOS", "Start_IOS");
}

void checkdepedency::Call2() {
  if (auto* manager = engine::FindObjectOfType<AnalyticsManager>())
    manager->SendAppEvent("Levels", 2, 200);
  Analytics::Logger().LogEvent("MainMenu", "MainMenuPanel", "Start");
}

}  // namespace game
