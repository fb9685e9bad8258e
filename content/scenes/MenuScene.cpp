#include "content/scenes/MenuScene.h"

#include "content/EconomyData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/progress/EconomyM.h"
#include "game/progress/EconomyManager.h"

namespace content {

namespace {

// The save-file manager lives in the first scene so the save file is loaded (or
// created) before anything reads progress. Without the economy asset there is
// nothing to load into, and the save file is better left alone than reset.
void AddEconomyManager(engine::Engine& e) {
  std::string error;
  if (!LoadEconomyAsset(error)) {
    engine::LogError(error);
    return;
  }
  engine::GameObject* holder = e.CreateObject("EconomyManager");
  holder->AddComponent<game::EconomyManager>()->Game_Eco = EconomyAsset();
  holder->AddComponent<game::EconomyM>()->Game_Eco = EconomyAsset();
}

}  // namespace

void BuildMenuScene() {
  auto& e = engine::Engine::Get();
  engine::GameObject* camera = e.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0.0f, 2.0f, -8.0f});
  AddEconomyManager(e);
}

}  // namespace content
