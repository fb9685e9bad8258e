#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// The side-view camera: keeps level with its target, trails its height softly,
// and widens the view while the target is moving fast.
class CameraFollow2D final : public engine::Behaviour {
  FLUME_COMPONENT(CameraFollow2D)
 public:
  engine::Ref<engine::GameObject> target;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  engine::Ref<engine::Transform> cam;
  float currentfieldofView = 60.0f;
  float currentVelocity = 0.0f;
  float maxFieldOfView = 60.0f;
  float Speed = 1.0f;
  float YDamping = 0.1f;
  float angle = 0.0f;

  // Above this speed the view widens.
  static constexpr float kFastSpeed = 3.0f;

  void Start() override;
  void FixedUpdate() override;

 private:
  void Zoom(float step);
};

}  // namespace game
