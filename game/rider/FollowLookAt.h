#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace game {

// A grabbing creature: it closes in on its target, catches what comes into its
// reach and carries it off; every other catch drops it again on the way.
class FollowLookAt final : public engine::Behaviour {
  FLUME_COMPONENT(FollowLookAt)
 public:
  // Where a catch is carried, from the target's position.
  static inline const engine::Vec3 kCarryOffset{-30.0f, 35.0f, 0.0f};

  engine::Ref<engine::GameObject> Target;
  float speed = 3.0f;
  bool ismoving = false;
  engine::Ref<engine::Animator> character_Animator;
  bool moveauto = false;
  engine::Ref<engine::GameObject> objpos;
  engine::Ref<engine::GameObject> colliderobject;
  engine::Vec3 deadpos{0.0f};

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine objLift();
  engine::Routine fallobj();
  void MoveToward(const engine::Vec3& where, float step);
  void ReleaseCameraFrom(engine::Transform* caught);
};

}  // namespace game
