#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;

// How one playing voice should sound right now, as the audio system worked it
// out: source volume, master volume and distance already multiplied in.
struct VoiceMix {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback rate, 0..3
  float pan = 0.0f;     // -1 left .. 1 right
  bool loop = false;
  bool paused = false;
};

// What plays sounds. The engine ships the null backend (below); the device backend
// (DeviceAudioBackend, on SDL's audio device) implements the same calls. Voice ids are
// never 0 and never reused.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip at `startTime` seconds into it; returns 0 if it cannot play.
  virtual VoiceId Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) = 0;
  virtual void Mix(VoiceId voice, const VoiceMix& mix) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Seek(VoiceId voice, float seconds) = 0;
  // False once the voice was stopped or a clip that does not loop reached its end.
  // A paused voice is still active.
  virtual bool IsActive(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual float Position(VoiceId voice) const = 0;
  // Called once a frame, before any game code runs, with the unscaled frame time.
  virtual void Advance(float unscaledDt) = 0;
  virtual int ActiveVoiceCount() const = 0;
  // False for a backend nobody hears: sounds made only to be heard can be skipped.
  virtual bool Audible() const { return true; }
};

// Plays silently: voices move through their clips with the frame clock, so a
// clip that does not loop stops being active after its length, exactly as it would
// with a sound card.
class NullAudioBackend final : public AudioBackend {
 public:
  VoiceId Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) override;
  void Mix(VoiceId voice, const VoiceMix& mix) override;
  void Stop(VoiceId voice) override;
  void Seek(VoiceId voice, float seconds) override;
  bool IsActive(VoiceId voice) const override { return voices_.count(voice) > 0; }
  float Position(VoiceId voice) const override;
  void Advance(float unscaledDt) override;
  int ActiveVoiceCount() const override { return static_cast<int>(voices_.size()); }
  bool Audible() const override { return false; }

  // What a voice was last told, for tests; null once the voice is gone.
  const VoiceMix* MixOf(VoiceId voice) const;
  const AudioClip* ClipOf(VoiceId voice) const;

 private:
  struct Voice {
    AudioClipPtr clip;
    double position = 0.0;
    VoiceMix mix;
  };
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace engine
