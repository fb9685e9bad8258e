#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class ParticleSystem;

// Steps every particle system on an active object once a frame, after the animators.
class EffectsSystem final : public System {
 public:
  int Priority() const override { return 200; }
  void OnLateUpdate(float dt, float unscaledDt) override;
  void Register(ParticleSystem* ps);
  void Unregister(ParticleSystem* ps);

 private:
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
