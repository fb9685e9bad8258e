#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/MeshRenderer.h"

namespace game {

// Scrolls a surface's texture to suggest flowing water.
class materialOffset final : public engine::Behaviour {
  FLUME_COMPONENT(materialOffset)
 public:
  float scrollSpeed = 0.5f;  // texture widths per second
  engine::Ref<engine::MeshRenderer> rend;

  void Start() override;
  void Update() override;
};

}  // namespace game
