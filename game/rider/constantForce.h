#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PlayerMove;

// The two kinds of water force zone: a lift that holds the vehicle level while it
// raises it, and a jet that pushes a vehicle on the water along its heading.
enum class ForceType { Constant = 0, oneTime = 1 };

// A water force zone: a trigger volume on the course that pushes the player's
// vehicle with water. A lift is spent after one pass and turns solid a second
// later (the floor the vehicle was lifted onto); a jet acts on every pass and
// puts water drops on the screen.
class constantForce final : public engine::Behaviour {
  FLUME_COMPONENT(constantForce)
 public:
  ForceType forceApply = ForceType::Constant;
  float forceSpeed = 0.0f;
  engine::Ref<engine::GameObject> exitFloor;
  engine::Ref<PlayerMove> player;
  engine::Ref<engine::ParticleSystem> ParticlesBoost;
  bool stopForce = false;

  constantForce();
  constantForce(const constantForce& other);
  constantForce& operator=(const constantForce&) = default;
  ~constantForce() override;
  // Every zone there is (on templates, inactive objects and disabled ones too), in no
  // set order: the autopilot looks for the zones around the vehicle without a search
  // of the scene.
  static const std::vector<constantForce*>& All();

  // The drops fade this long after the vehicle leaves a jet.
  static constexpr float kDropsLinger = 2.0f;
  // A spent lift turns solid this long after the vehicle left it.
  static constexpr float kSolidAfter = 1.0f;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  engine::Routine CamFilter();
  engine::Routine playerdragChange();

 private:
  static PlayerMove* PlayerOf(engine::Collider& other);
  void Lift(PlayerMove& p);
  void Jet(PlayerMove& p);
};

}  // namespace game
