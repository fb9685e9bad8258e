#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Rigidbody;
}

namespace game {

// One piece of a bystander or prop and how a hit throws it.
struct Npc_Obj {
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Vec3 forcePos{0.0f};
  engine::Vec3 force_Torque{0.0f};
  float forceImpact = 1.0f;
};

// A bystander or prop on the course: the vehicle knocks its pieces flying once,
// the HUD counts the hit and they vanish two seconds later.
class NpcObject final : public engine::Behaviour {
  FLUME_COMPONENT(NpcObject)
 public:
  static constexpr float kPieceLifetime = 2.0f;

  std::vector<Npc_Obj> ObjImpact;
  std::string Title;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Throw(Npc_Obj& piece);
};

}  // namespace game
