/*
 * Turns a source's public settings into backend voices: one main voice and a list of one-shots,
 * remembered by id in playback_. A voice gets its first mix when it starts; later changes to the
 * settings reach the backend when Remix runs. Voices can end by themselves inside the backend, so
 * a stored id is checked with IsActive before it counts as playing. Enabling registers the source
 * with the audio system; disabling stops its voices, then unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
AudioSystem& Sys() { return Engine::Get().GetSystem<AudioSystem>(); }

std::string Where(const AudioSource& s) {
  return "AudioSource on '" + (s.gameObject() ? s.gameObject()->name() : std::string("?")) + "'";
}
}  // namespace

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  LogError(Where(*this) + ": " + what +
           " on a disabled source or an inactive object does nothing; enable it first");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip) {
    LogError(Where(*this) + ": Play without a clip; set `clip` first");
    return;
  }
  AudioSystem& sys = Sys();
  AudioBackend& backend = sys.backend();
  // Without this stop the old voice would play on with no id left to reach it.
  if (playback_.main) backend.Stop(playback_.main);
  // Must be cleared before MixFor, which reads it; otherwise a Play after Pause would start held.
  playback_.paused = false;
  const VoiceMix mix = MixFor(sys, 1.0f, loop);
  playback_.mixedVolume = mix.volume;
  playback_.main = backend.Start(clip, 0.0f, mix);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!oneShot) {
    LogError(Where(*this) + ": PlayOneShot was given no clip");
    return;
  }
  AudioSystem& sys = Sys();
  // Keeps ids of finished one-shots from piling up between remixes.
  DropFinished(sys.backend());
  const VoiceId id = sys.backend().Start(oneShot, 0.0f, MixFor(sys, volumeScale, false));
  // Id 0 means the backend could not play the clip. The scale is kept because every Remix
  // multiplies it in again.
  if (id) playback_.oneShots.push_back({id, volumeScale});
}

void AudioSource::Stop() {
  AudioBackend& backend = Sys().backend();
  if (playback_.main) backend.Stop(playback_.main);
  for (const OneShot& s : playback_.oneShots) backend.Stop(s.voice);
  playback_.main = 0;
  playback_.oneShots.clear();
  playback_.paused = false;
}

void AudioSource::Pause() {
  playback_.paused = true;
  Remix();
}

void AudioSource::UnPause() {
  playback_.paused = false;
  Remix();
}

bool AudioSource::isPlaying() const {
  // A paused voice is still active to the backend, so the flag has to be tested here.
  if (playback_.paused || !IsActiveAndEnabled()) return false;
  AudioBackend& backend = Sys().backend();
  if (playback_.main && backend.IsActive(playback_.main)) return true;
  return std::any_of(playback_.oneShots.begin(), playback_.oneShots.end(),
                     [&backend](const OneShot& s) { return backend.IsActive(s.voice); });
}

float AudioSource::time() const {
  AudioBackend& backend = Sys().backend();
  return playback_.main && backend.IsActive(playback_.main) ? backend.Position(playback_.main)
                                                            : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  // With 0 as the first argument, std::max turns NaN into 0 as well as negative times.
  if (playback_.main) Sys().backend().Seek(playback_.main, std::max(0.0f, seconds));
}

void AudioSource::OnEnable() {
  Sys().Register(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Sys().Unregister(this);
}

void AudioSource::DropFinished(AudioBackend& backend) {
  auto& shots = playback_.oneShots;
  shots.erase(std::remove_if(shots.begin(), shots.end(),
                             [&backend](const OneShot& s) { return !backend.IsActive(s.voice); }),
              shots.end());
}

// Returns the distance gain and writes the pan. A source that is not spatial, or a scene with no
// listener, gets full gain in the centre.
float AudioSource::Attenuation(const AudioSystem& sys, float& pan) const {
  pan = 0.0f;
  AudioListener* listener = sys.listener();
  if (spatialBlend <= 0.0f || !listener || !gameObject()) return 1.0f;
  const Vec3 offset = transform()->position() - listener->transform()->position();
  const float d = glm::length(offset);
  const float lo = std::max(0.0f, minDistance);
  const float hi = std::max(lo, maxDistance);
  float heard = 1.0f;
  if (rolloffMode == AudioRolloffMode::Linear) {
    // With distances 1 and 5, a source 2 away is heard at 1 - 1/4 = 0.75. When both distances are
    // equal the gain drops straight to 0, which avoids dividing by zero.
    heard = d <= lo ? 1.0f : (d >= hi || hi <= lo ? 0.0f : 1.0f - (d - lo) / (hi - lo));
  } else {
    // With distances 1 and 500, a source 4 away is heard at 0.25. Past 500 the gain stays at 0.002
    // and does not reach silence.
    heard = d <= lo ? 1.0f : lo / std::min(d, hi);
  }
  // Positive when the source is to the listener's right, negative to the left, near 0 ahead or
  // behind. At almost no distance there is no direction, so the pan stays centred.
  if (d > 1e-4f) pan = glm::dot(offset / d, listener->transform()->right());
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  pan *= blend;
  // Mixes between full gain and the distance gain: heard 0.2 at blend 0.5 gives 0.6.
  return 1.0f + (heard - 1.0f) * blend;
}

VoiceMix AudioSource::MixFor(const AudioSystem& sys, float volumeScale, bool looping) {
  VoiceMix mix;
  float pan = 0.0f;
  const float attenuation = Attenuation(sys, pan);
  // std::clamp would let NaN through, so it is replaced by silence first.
  const float base = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  // A scale above 1 can lift a quiet source, but the product is capped: 0.8 * 2 at full gains
  // gives 1, not 1.6.
  mix.volume = mute ? 0.0f
                    : std::clamp(base * std::max(0.0f, volumeScale) * attenuation *
                                     sys.masterVolume() * sys.groupVolume(group),
                                 0.0f, 1.0f);
  float rate = std::isnan(pitch) ? 1.0f : pitch;
  if (rate < 0.0f || rate > 3.0f) {
    // Mixes are remade every frame while a voice lives, so the error is logged once per source.
    if (!playback_.warnedPitch)
      LogError(Where(*this) + ": pitch " + std::to_string(pitch) +
               " is outside 0..3; playing at the nearest allowed rate");
    playback_.warnedPitch = true;
    rate = std::clamp(rate, 0.0f, 3.0f);
  }
  mix.pitch = rate;
  mix.pan = pan;
  mix.loop = looping;
  // ignoreListenerPause lifts only the global pause; the source's own Pause still holds it.
  mix.paused = playback_.paused || (sys.paused() && !ignoreListenerPause);
  return mix;
}

void AudioSource::Remix() { Remix(Sys()); }

void AudioSource::Remix(AudioSystem& sys) {
  AudioBackend& backend = sys.backend();
  DropFinished(backend);
  // Clearing the ended id lets HasVoices turn false, so later walks skip this source.
  if (playback_.main && !backend.IsActive(playback_.main)) playback_.main = 0;
  if (playback_.main) {
    const VoiceMix mix = MixFor(sys, 1.0f, loop);
    playback_.mixedVolume = mix.volume;
    backend.Mix(playback_.main, mix);
  }
  for (const OneShot& s : playback_.oneShots)
    backend.Mix(s.voice, MixFor(sys, s.volumeScale, false));
}

// Stops nothing: the ids belong to a backend that is about to be destroyed.
void AudioSource::ForgetVoices() {
  playback_.main = 0;
  playback_.oneShots.clear();
}

}  // namespace engine
