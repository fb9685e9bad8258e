/*
 * Keeps the list of registered particle systems and simulates the playing, active ones once per
 * late update, each with scaled or unscaled time as its settings ask.
 */
#include "engine/fx/EffectsSystem.h"

#include <algorithm>

#include "engine/fx/ParticleSystem.h"

namespace engine {

void EffectsSystem::Register(ParticleSystem* ps) {
  // A second entry would simulate the same system twice a frame.
  if (std::none_of(systems_.begin(), systems_.end(),
                   [ps](const Ref<ParticleSystem>& r) { return r.get() == ps; }))
    systems_.emplace_back(ps);
}

void EffectsSystem::Unregister(ParticleSystem* ps) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                [ps](const Ref<ParticleSystem>& r) { return !r || r.get() == ps; }),
                 systems_.end());
}

void EffectsSystem::OnLateUpdate(float dt, float unscaledDt) {
  // Simulating runs no game code, so the list stays as it is during the walk.
  bool gone = false;
  for (const Ref<ParticleSystem>& r : systems_) {
    ParticleSystem* ps = r.get();
    if (!ps) {
      gone = true;
    } else if (ps->IsPlaying() && ps->IsActiveAndEnabled()) {
      ps->Simulate(ps->main.useUnscaledTime ? unscaledDt : dt);
    }
  }
  // Dead entries are removed after the walk, as erasing inside it would invalidate the iterators;
  // passing null removes just those.
  if (gone) Unregister(nullptr);
}

}  // namespace engine
