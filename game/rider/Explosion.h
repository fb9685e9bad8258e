#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioClip;
}

namespace game {

// An exploding barrel: the vehicle that touches it loses its rider, and the
// blast throws everything with a body around it (the heavy vehicle and ragdoll
// layers thirty times as hard).
class Explosion final : public engine::Behaviour {
  FLUME_COMPONENT(Explosion)
 public:
  static constexpr float kHeavyFactor = 30.0f;
  static constexpr float kUpwardsModifier = 3.0f;

  float radius = 5.0f;
  float power = 10.0f;
  engine::Ref<engine::GameObject> explosionParticle;
  engine::Ref<engine::GameObject> particlePosition;
  std::shared_ptr<engine::AudioClip> explosionSound;

  // The vehicle and ragdoll layers, which the blast throws harder and leaves attached.
  static bool IsHeavy(int layer);
  // The force the blast gives a body on `layer`.
  float ForceFor(int layer) const;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Blast();
  void KillRiderOf(engine::GameObject& vehicle);
};

}  // namespace game
