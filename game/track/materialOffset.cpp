#include "game/track/materialOffset.h"

#include "engine/core/Time.h"

namespace game {

void materialOffset::Start() { rend = GetComponent<engine::MeshRenderer>(); }

void materialOffset::Update() {
  if (!rend) return;
  rend->material.textureOffset = {static_cast<float>(engine::Time::time()) * scrollSpeed, 0.0f};
}

}  // namespace game
