#include "content/scenes/MenuScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace content {

void BuildMenuScene() {
  auto& e = engine::Engine::Get();
  engine::GameObject* camera = e.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0.0f, 2.0f, -8.0f});
  // The window draws from a Camera; without one the menu would show nothing behind its screens.
  camera->AddComponent<engine::Camera>();
  // The save file is loaded (or created) before anything reads progress.
  AddEconomyManager();
  AddAnalyticsManager();
  AddAdsManager();
  AddLocalNotification();
  AddAppExitScript();
}

}  // namespace content
