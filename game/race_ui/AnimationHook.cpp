/*
 * Registers three methods by name for animation events to call: one raises a flag shared through
 * MenuChoice, one fires the splash, and one returns the model to idle.
 */
#include "game/race_ui/AnimationHook.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "game/MenuChoice.h"

namespace game {

void AnimationHook::Awake() {
  Expose("PlayAfterJump", &AnimationHook::PlayAfterJump);
  Expose("EnablePartcile", &AnimationHook::EnablePartcile);
  Expose("PlayIdle", &AnimationHook::PlayIdle);
}

void AnimationHook::PlayAfterJump() { MenuChoice::playAnim = true; }

void AnimationHook::EnablePartcile() {
  if (!SplashParticle) return;
  // Particles and sound are each optional; a missing one does not stop the other.
  if (auto* p = SplashParticle->GetComponent<engine::ParticleSystem>()) p->Play();
  if (auto* s = SplashParticle->GetComponent<engine::AudioSource>()) s->Play();
}

void AnimationHook::PlayIdle() {
  transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* a = GetComponent<engine::Animator>()) a->Play("Idle");
}

}  // namespace game
