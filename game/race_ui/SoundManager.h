#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The menu's pop and swoosh sounds, each played after a delay so a sound lands
// with the widget that slides in at that moment.
class SoundManager final : public engine::Behaviour {
  FLUME_COMPONENT(SoundManager)
 public:
  static inline engine::Ref<SoundManager> Instance;

  engine::Ref<engine::AudioSource> PopSoundAudioSource;
  engine::Ref<engine::AudioSource> SwooshAudioSource;
  std::shared_ptr<engine::AudioClip> PopSound;
  std::shared_ptr<engine::AudioClip> SwooshSound;

  void Start() override;
  void OnDestroy() override;
  // After Delay seconds of game time.
  void PlayPopSound(float Delay);
  void PlaySwooshSound(float Delay);

 private:
  engine::Routine PlayLater(float delay, engine::Ref<engine::AudioSource> source,
                            std::shared_ptr<engine::AudioClip> clip);
};

}  // namespace game
