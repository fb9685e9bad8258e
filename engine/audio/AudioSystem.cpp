#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
  if (std::none_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; }))
    list.emplace_back(item);
}
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const Ref<T>& r) { return !r || r.get() == item; }),
             list.end());
}
}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::OnInput() { backend_->Advance(Time::unscaledDeltaTime()); }

void AudioSystem::OnLateUpdate(float, float) { RemixAll(); }

void AudioSystem::RemixAll() {
  const std::vector<Ref<AudioSource>> sources = sources_;
  for (const Ref<AudioSource>& s : sources)
    if (s) s->Remix();
  Remove<AudioSource>(sources_, nullptr);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    LogError("AudioSystem.SetBackend: no backend given; keeping the current one");
    return;
  }
  for (const Ref<AudioSource>& s : sources_)
    if (s) s->ForgetVoices();
  backend_ = std::move(backend);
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
  for (const Ref<AudioListener>& l : listeners_)
    if (l && l->IsActiveAndEnabled()) return l.get();
  return nullptr;
}

void AudioSystem::Register(AudioSource* source) { Add(sources_, source); }
void AudioSystem::Unregister(AudioSource* source) { Remove(sources_, source); }
void AudioSystem::Register(AudioListener* l) { Add(listeners_, l); }
void AudioSystem::Unregister(AudioListener* l) { Remove(listeners_, l); }

}  // namespace engine
