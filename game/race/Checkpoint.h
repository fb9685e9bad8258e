#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class AudioSource;
class MeshRenderer;
}  // namespace engine

namespace game {

// A trigger volume on the course; the last one the vehicle touched is where a
// revive puts a fresh vehicle.
class Checkpoint final : public engine::Behaviour {
  FLUME_COMPONENT(Checkpoint)
 public:
  // The checkpoint touched last; one from an unloaded race scene reads as none.
  static inline engine::Ref<engine::GameObject> lastPoint;
  // The vehicle template a revive spawns.
  static inline engine::Ref<engine::GameObject> moto;
  static inline int scoreAtLastPoint = 0;

  bool isStartLineCheckpoint = false;
  engine::Ref<engine::GameObject> motorcyclePrefab;
  std::string tagToCheck = "Player";
  engine::Vec4 activatedColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Ref<engine::MeshRenderer> objectToChangeColor;
  engine::Ref<engine::Animator> objectToAnimate;
  engine::Ref<engine::AudioSource> audioSource;

  // Spawns a fresh vehicle from `moto` at `lastPoint`, upright. Returns it, or
  // null when there is no checkpoint or no template.
  static engine::GameObject* Reset();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
