/*
 * Update runs two movements: the chase after Target while ismoving is set, and the carry to
 * deadpos while moveauto is set. Touching a collider tagged "target" ends the chase, fixes the
 * carry point and starts objLift, which attaches the catch and turns the carry on. The deatheffect
 * flag in GameManager flips with each lift and decides whether fallobj follows.
 */
#include "game/rider/FollowLookAt.h"

#include <glm/common.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/fx/CameraShot.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "game/moto/CameraFollow2D.h"
#include "game/race/GameManager.h"

namespace game {

void FollowLookAt::Update() {
  const float step = engine::Time::deltaTime();
  if (ismoving && Target) {
    MoveToward(Target->transform()->position(), step);
    transform()->LookAt(Target->transform()->position());
  }
  if (moveauto) MoveToward(deadpos, step);
}

// Covers a share of the remaining way, so the movement slows as it closes in: speed 3 at a 0.02 s
// step covers 6%. The clamp keeps a long frame from overshooting.
void FollowLookAt::MoveToward(const engine::Vec3& where, float step) {
  const float t = glm::clamp(speed * step, 0.0f, 1.0f);
  transform()->SetPosition(glm::mix(transform()->position(), where, t));
}

void FollowLookAt::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (!g || !g->CompareTag("target") || !Target) return;
  ismoving = false;
  engine::Transform* parent = g->transform()->parent();
  colliderobject = parent ? parent->gameObject() : g;
  // Fixed once, at the moment of contact: a target at (10, 2, 0) gives (-20, 37, 0).
  deadpos = Target->transform()->position() + kCarryOffset;
  if (character_Animator) character_Animator->SetBool("land", true);
  StartCoroutine("objLift", objLift());
}

engine::Routine FollowLookAt::objLift() {
  co_await engine::WaitForSeconds{0.5f};
  if (character_Animator) character_Animator->SetBool("catch", true);
  auto* cry = GetComponent<engine::AudioSource>();
  if (cry && !cry->isPlaying()) cry->Play();
  if (engine::GameObject* caught = colliderobject.get()) {
    caught->transform()->SetParent(transform());
    caught->transform()->Translate({0.0f, 0.0f, -0.5f});
    ReleaseCameraFrom(caught->transform());
  }
  // A kinematic body is not moved by gravity or forces, so it stays with the creature while
  // carried.
  if (Target) {
    if (auto* body = Target->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  }
  moveauto = true;
  speed = 0.2f;
  GameManager* gm = GameManager::instance;
  // Read before the flip: starting from false, the first catch is dropped and the second is kept.
  // Without a GameManager nothing is dropped.
  const bool drop = gm && !gm->deatheffect;
  if (gm) gm->deatheffect = !gm->deatheffect;
  if (drop) StartCoroutine("fallobj", fallobj());
}

void FollowLookAt::ReleaseCameraFrom(engine::Transform* caught) {
  // The camera lets go of a catch it was following; a bystander's catch must not
  // take the shot away from the player's vehicle.
  auto within = [caught](const engine::Ref<engine::Transform>& t) {
    // Walks up the parents, so a camera target nested at any depth under the catch counts.
    for (engine::Transform* p = t.get(); p; p = p->parent())
      if (p == caught) return true;
    return false;
  };
  engine::Camera* main = engine::Camera::main();
  auto* side = main ? main->gameObject()->GetComponent<CameraFollow2D>() : nullptr;
  if (side && side->IsEnabled() && side->target &&
      within(engine::Ref<engine::Transform>(side->target->transform())))
    side->target = nullptr;
  engine::CameraShot* shot = engine::CameraShot::Active();
  if (!shot) return;
  if (within(shot->follow) || within(shot->lookAt)) {
    shot->follow = nullptr;
    shot->lookAt = nullptr;
  }
}

engine::Routine FollowLookAt::fallobj() {
  co_await engine::WaitForSeconds{0.4f};
  // The target may have gone during the wait.
  if (!Target) co_return;
  if (auto* body = Target->GetComponent<engine::Rigidbody>()) {
    // The body must be dynamic again before the impulse, or the impulse would have no effect.
    body->isKinematic = false;
    body->AddForce(engine::Vec3(-1.0f, 0.0f, 0.0f) * 50.0f, engine::ForceMode::Impulse);
  }
}

}  // namespace game
