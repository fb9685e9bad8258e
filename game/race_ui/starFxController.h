#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioClip;
}

namespace game {

// The 3D stars of the result screen: shows `ea` stars one by one in real time,
// each with its sound a little later.
class starFxController final : public engine::Behaviour {
  FLUME_COMPONENT(starFxController)
 public:
  static inline engine::Ref<starFxController> myStarFxController;

  std::vector<engine::Ref<engine::GameObject>> starFX;
  int ea = 0;
  int currentEa = 0;
  float delay = 0.6f;
  float currentDelay = 0.0f;
  bool isEnd = false;
  std::shared_ptr<engine::AudioClip> StarSound;
  float SoundDelay = 0.2f;

  void Reset();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr float kLandFrom = 2.2f;
  void Land(engine::GameObject* star);
  engine::Routine PlayStarSound();
};

}  // namespace game
