/*
 * Fetches a music clip without stalling the game: Start asks for the track and Update polls the
 * future until the clip is there. waiting_ is true only while a valid future is outstanding, so
 * without a request Update returns at once.
 */
#include "game/race_ui/BackgroundMusic.h"

#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/progress/PrefKeys.h"

namespace game {

void BackgroundMusic::Start() {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  source->group = engine::AudioGroup::Music;
  source->loop = true;
  source->playOnAwake = true;
  // A source switched off here still gets its clip in Update; only Play is held back.
  if (followMusicSetting && !MusicOn()) source->SetEnabled(false);
  const bool heard = engine::Engine::Get().GetSystem<engine::AudioSystem>().backend().Audible();
  if (!heard || !request || track.empty()) return;
  pending_ = request(track);
  waiting_ = pending_.valid();
}

void BackgroundMusic::Update() {
  if (!waiting_) return;
  if (pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  waiting_ = false;
  auto* source = GetComponent<engine::AudioSource>();
  engine::AudioClipPtr clip = pending_.get();
  if (!source || !clip) return;
  source->clip = clip;
  if (source->IsActiveAndEnabled()) source->Play();
}

}  // namespace game
