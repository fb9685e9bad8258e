#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Turns its object about by tilting the device, within limits.
class MouseOrbitCSHARP final : public engine::Behaviour {
  FLUME_COMPONENT(MouseOrbitCSHARP)
 public:
  engine::Ref<engine::GameObject> Target;
  float Distance = 5.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  float xMinLimit = -20.0f;
  float xMaxLimit = 80.0f;
  float x = 0.0f;
  float y = 0.0f;

  // Wraps an angle once into [-360, 360], then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace game
