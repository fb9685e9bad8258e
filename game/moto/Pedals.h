#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace game {

class Motorcycle_Controller;

// Turns the paddle wheel and the pedals with the rear wheel's speed, and tells
// the rider's animation how fast it goes and which way it leans.
class Pedals final : public engine::Behaviour {
  FLUME_COMPONENT(Pedals)
 public:
  engine::Ref<engine::GameObject> Paddles, pedalRight, pedalLeft;
  float paddlesspeed = 1.0f;
  engine::Ref<Motorcycle_Controller> mc;
  engine::Ref<engine::Animator> anim;
  float currentvelocity = 0.0f;

  // A wheel speed in units per second as km/h to one decimal (halves to even).
  static float KmhOf(float unitsPerSecond);

  void Start() override;
  void FixedUpdate() override;

 private:
  void Turn(float degrees);
};

}  // namespace game
