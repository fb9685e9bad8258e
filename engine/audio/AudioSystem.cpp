/*
 * Holds the registered sources and listeners and drives the backend that plays them. Each frame
 * OnInput moves playback on, and the late update hands over new mixes. A change of volume or pause
 * remixes at once, so it does not wait for the next frame.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include "engine/core/RefList.h"

namespace engine {

// The silent backend makes backend() valid before a sound device is opened.
AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::OnInput() { backend_->Advance(Time::unscaledDeltaTime()); }

void AudioSystem::OnLateUpdate(float, float) { RemixAll(); }

void AudioSystem::RemixAll() {
  // Remixing runs no game code, so the list stays as it is during the walk; most
  // sources play nothing most of the time and have nothing to hand over.
  bool gone = false;
  for (const Ref<AudioSource>& ref : sources_) {
    AudioSource* s = ref.get();
    if (!s) {
      gone = true;
    } else if (s->HasVoices()) {
      s->Remix(*this);
    }
  }
  // Done after the walk, because erasing from the vector inside the loop would invalidate it.
  if (gone) RemoveAndPrune<AudioSource>(sources_, nullptr);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    LogError("AudioSystem.SetBackend: no backend given; keeping the current one");
    return;
  }
  // Ids are forgotten before the swap because backends number voices separately: an old id 1 could
  // match a new voice of another source. Sounds playing at that moment are not resumed.
  for (const Ref<AudioSource>& s : sources_)
    if (s) s->ForgetVoices();
  backend_ = std::move(backend);
}

void AudioSystem::SetGroupVolume(AudioGroup g, float v) {
  if (std::isnan(v)) {
    LogWarning("Audio: NaN is not a volume; keeping " +
               std::to_string(groupVolumes_[static_cast<int>(g)]));
    return;
  }
  // Clamping alone would store NaN, hence the test above.
  groupVolumes_[static_cast<int>(g)] = std::clamp(v, 0.0f, 1.0f);
  RemixAll();
}

void AudioSystem::SetMasterVolume(float v) {
  if (std::isnan(v)) {
    LogError("AudioListener.volume: NaN is not a volume; keeping " + std::to_string(masterVolume_));
    return;
  }
  masterVolume_ = std::clamp(v, 0.0f, 1.0f);
  RemixAll();
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  RemixAll();
}

AudioListener* AudioSystem::listener() const {
  // Looked up anew on each call, so when one listener is disabled the next enabled one in the list
  // takes over.
  for (const Ref<AudioListener>& l : listeners_)
    if (l && l->IsActiveAndEnabled()) return l.get();
  return nullptr;
}

void AudioSystem::Register(AudioSource* source) { AddOnce(sources_, source); }
void AudioSystem::Unregister(AudioSource* source) { RemoveAndPrune(sources_, source); }
void AudioSystem::Register(AudioListener* l) { AddOnce(listeners_, l); }
void AudioSystem::Unregister(AudioListener* l) { RemoveAndPrune(listeners_, l); }

}  // namespace engine
