/*
 * Builds app events and hands them to the installed analytics logger, each with 1 as the value to
 * sum. The sending methods use no member state; the instance handling only keeps one object alive
 * across scene loads.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "game/services/AnalyticsLogger.h"

namespace game {

void AnalyticsManager::LevelEvent(const std::string& eventName, int currentLevel,
                                  const std::string& state) {
  Analytics::Logger().LogAppEvent(eventName, 1.0f, {{"LevelNo", currentLevel}, {"State", state}});
}

void AnalyticsManager::SendAppEvent(const std::string& eventName) {
  Analytics::Logger().LogAppEvent(eventName, 1.0f, {});
}

void AnalyticsManager::SendAppEvent(const std::string& eventName, int currentLevel, int tier) {
  Analytics::Logger().LogAppEvent(
      eventName, 1.0f, {{"level", currentLevel}, {"tier", tier}, {"basit", std::string("50")}});
}

void AnalyticsManager::Awake() {
  if (instance && instance != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::OnDestroy() {
  // A duplicate removed in Awake never became the instance, so the first one stays registered.
  if (instance == this) instance = nullptr;
}

}  // namespace game
