/*
 * Both play calls start a PlayLater coroutine, which waits and then plays the clip once; an
 * inactive manager starts none.
 */
#include "game/race_ui/SoundManager.h"

#include "engine/audio/AudioSource.h"

namespace game {

void SoundManager::Start() { Instance = this; }

void SoundManager::OnDestroy() {
  // Another manager may have taken Instance since, and its entry must stay.
  if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayPopSound(float Delay) {
  if (IsActiveAndEnabled()) StartCoroutine(PlayLater(Delay, PopSoundAudioSource, PopSound));
}

void SoundManager::PlaySwooshSound(float Delay) {
  if (IsActiveAndEnabled()) StartCoroutine(PlayLater(Delay, SwooshAudioSource, SwooshSound));
}

engine::Routine SoundManager::PlayLater(float delay, engine::Ref<engine::AudioSource> source,
                                        std::shared_ptr<engine::AudioClip> clip) {
  co_await engine::WaitForSeconds{delay};
  // Tested after the wait, as the source may have gone meanwhile.
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace game
