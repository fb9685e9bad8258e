#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

class AudioSystem;

enum class AudioRolloffMode { Logarithmic, Linear };
// Which of the player's two volumes a source follows.
enum class AudioGroup { Sound, Music };

// Plays clips from an object. One main clip (Play/Stop/Pause, optionally
// looping) plus any number of overlapping one-shots. isPlaying() is true while
// either is audible, so "play unless already playing" covers one-shots too.
// Disabling the source or deactivating its object stops it.
class AudioSource final : public Behaviour {
  FLUME_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // 0..3; also the playback rate
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
  bool mute = false;
  // 0: heard the same everywhere; 1: fully placed in the world by distance to the listener.
  float spatialBlend = 0.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioGroup group = AudioGroup::Sound;
  // Keeps playing while AudioListener::SetPause(true) holds everything else.
  bool ignoreListenerPause = false;

  // Starts `clip` from the beginning (restarting it if it plays).
  void Play();
  // Plays a clip once over whatever else this source plays; volumeScale multiplies `volume`.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  // Stops the main clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return playback_.paused; }
  // Seconds into the main clip; 0 when it does not play.
  float time() const;
  void SetTime(float seconds);
  // Volume last handed to the backend for the main clip (master, distance and mute applied).
  float mixedVolume() const { return playback_.mixedVolume; }

  void OnEnable() override;
  void OnDisable() override;

  // ---- for the audio system
  // Hands the current volume, pitch and placement of every voice to the backend.
  void Remix();
  void Remix(AudioSystem& sys);
  // False when the source plays nothing: then Remix has nothing to hand over.
  bool HasVoices() const { return playback_.main != 0 || !playback_.oneShots.empty(); }
  // The backend was replaced: the old voices are gone.
  void ForgetVoices();

 private:
  struct OneShot {
    VoiceId voice = 0;
    float volumeScale = 1.0f;
  };
  // Runtime playback; a clone starts silent.
  struct Playback {
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
    VoiceId main = 0;
    std::vector<OneShot> oneShots;
    bool paused = false;
    float mixedVolume = 0.0f;
    bool warnedPitch = false;
  };

  VoiceMix MixFor(const AudioSystem& sys, float volumeScale, bool looping);
  float Attenuation(const AudioSystem& sys, float& pan) const;
  bool CanPlay(const char* what) const;
  void DropFinished(AudioBackend& backend);

  Playback playback_;
};

}  // namespace engine
