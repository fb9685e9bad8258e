#include "content/scenes/SceneParts.h"

#include "content/EconomyData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/progress/EconomyM.h"
#include "game/progress/EconomyManager.h"
#include "game/services/AnalyticsManager.h"

namespace content {

void AddEconomyManager() {
  // Without the economy asset there is nothing to load into, and the save file
  // is better left alone than reset.
  std::string error;
  if (!LoadEconomyAsset(error)) {
    engine::LogError(error);
    return;
  }
  engine::GameObject* holder = engine::Engine::Get().CreateObject("EconomyManager");
  holder->AddComponent<game::EconomyManager>()->Game_Eco = EconomyAsset();
  holder->AddComponent<game::EconomyM>()->Game_Eco = EconomyAsset();
}

void AddAnalyticsManager() {
  engine::Engine::Get().CreateObject("AnalyticsManager")->AddComponent<game::AnalyticsManager>();
}

}  // namespace content
