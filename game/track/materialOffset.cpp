#include "game/track/materialOffset.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace game {

void materialOffset::Start() { rend = GetComponent<engine::MeshRenderer>(); }

void materialOffset::Update() {
  // Only the picture reads the offset, and it follows from the clock alone: unwatched
  // (headless) no frame needs it, and the first watched frame sets it as ever.
  if (!rend || !engine::Engine::Get().Watched()) return;
  rend->material.textureOffset = {static_cast<float>(engine::Time::time()) * scrollSpeed, 0.0f};
}

}  // namespace game
