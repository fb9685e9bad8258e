/*
 * Remembers the last checkpoint touched and spawns a replacement vehicle there. The trigger and
 * Reset share only static fields, so Reset needs no instance, but a checkpoint must have started
 * and been touched first.
 */
#include "game/race/Checkpoint.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/rider/PlayerMove.h"

namespace game {

void Checkpoint::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  moto = motorcyclePrefab;
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
  // Further contacts with the current checkpoint end here, so its sound and score snapshot don't
  // repeat until another checkpoint has taken over.
  if (lastPoint.get() == gameObject()) return;
  if (!other.gameObject() || !other.gameObject()->CompareTag(tagToCheck)) return;
  lastPoint = gameObject();
  if (objectToChangeColor) objectToChangeColor->material.color = activatedColor;
  if (objectToAnimate) objectToAnimate->SetEnabled(true);
  if (audioSource) audioSource->Play();
  scoreAtLastPoint = PlayerMove::score;
  PlayerMove::hasEnterenCheckpoint = !isStartLineCheckpoint;
}

engine::GameObject* Checkpoint::Reset() {
  if (!moto || !lastPoint) {
    engine::LogError(
        "Checkpoint.Reset: no checkpoint touched in this race, or no vehicle template");
    return nullptr;
  }
  return engine::Instantiate(moto.get(), lastPoint->transform()->position(),
                             engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
