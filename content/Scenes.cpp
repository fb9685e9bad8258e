#include "content/Scenes.h"

#include "content/scenes/MenuScene.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kMenuScene, "Menu", BuildMenuScene);
}

}  // namespace content
