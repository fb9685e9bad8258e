#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A keyboard-driven ball for trying out the course's props and hazards.
class MoveBall final : public engine::Behaviour {
  FLUME_COMPONENT(MoveBall)
 public:
  float speed = 10.0f;
  engine::Ref<engine::Rigidbody> rb;
  float JumpForce = 20.0f;
  float DownForce = 0.0f;
  engine::Vec3 COM{0.0f};
  float m_TurnAmount = 0.0f;
  float JumpKey = 0.0f;
  engine::Vec3 movement{0.0f};
  bool jumpfalse = false;

  void Start() override;
  void Update() override;

 private:
  engine::Routine JumpCooldown();
};

}  // namespace game
