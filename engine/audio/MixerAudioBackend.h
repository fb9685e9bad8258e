#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays voices on the sound card through SDL_mixer. Each voice has a mixer channel of
// its own: the channel's volume is the voice's volume, pausing pauses the channel, and
// the samples come from the voice's clip resampled for its pitch and panned on the
// mixer's thread, so a voice is active exactly until its last sample was handed to
// the device. Only one can be open at a time.
class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the sound device; null, with the reason in `error`, when there is none.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  // What the windowed game calls at start: the device backend when a sound device opens,
  // else one log line and the game keeps its silent null backend. True when sound is on.
  static bool Install();

  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  VoiceId Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) override;
  void Mix(VoiceId voice, const VoiceMix& mix) override;
  void Stop(VoiceId voice) override;
  void Seek(VoiceId voice, float seconds) override;
  bool IsActive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  // Frees the channels of voices that played to their end.
  void Advance(float unscaledDt) override;
  int ActiveVoiceCount() const override;

  // ---- what the mixer itself holds, for tests and diagnostics
  std::vector<VoiceId> ActiveVoices() const;
  // The voice's channel volume in the mixer, 0..128; -1 when the voice has no channel.
  int MixerVolumeOf(VoiceId voice) const;
  bool MixerPlaying(VoiceId voice) const;
  bool MixerPaused(VoiceId voice) const;
  int channelCount() const;
  int deviceFrequency() const;
  int deviceChannels() const;

 private:
  struct Impl;
  MixerAudioBackend();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
