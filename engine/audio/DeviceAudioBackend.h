#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays voices on the sound card through SDL's own audio device. The device's thread pulls
// each buffer from a `VoiceMixer`: every voice resampled for its pitch, panned, scaled by its
// volume and summed, so a voice is active exactly until its last sample was handed to the
// device, and pausing holds it where it is.
class DeviceAudioBackend final : public AudioBackend {
 public:
  // Opens the sound device; null, with the reason in `error`, when there is none.
  static std::unique_ptr<DeviceAudioBackend> Open(std::string& error);
  // What the windowed game calls at start: the device backend when a sound device opens,
  // else one log line and the game keeps its silent null backend. True when sound is on.
  static bool Install();

  ~DeviceAudioBackend() override;
  DeviceAudioBackend(const DeviceAudioBackend&) = delete;
  DeviceAudioBackend& operator=(const DeviceAudioBackend&) = delete;

  VoiceId Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) override;
  void Mix(VoiceId voice, const VoiceMix& mix) override;
  void Stop(VoiceId voice) override;
  void Seek(VoiceId voice, float seconds) override;
  bool IsActive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  // Forgets voices that played to their end.
  void Advance(float unscaledDt) override;
  int ActiveVoiceCount() const override;

  // ---- what the mixer itself holds, for tests and diagnostics
  std::vector<VoiceId> ActiveVoices() const;
  // The gain the mixer applies to the voice, 0..1; -1 once it has no such voice.
  float MixerVolumeOf(VoiceId voice) const;
  // Whether the mixer still has the voice (playing or held).
  bool MixerHolds(VoiceId voice) const;
  bool MixerPaused(VoiceId voice) const;
  int deviceFrequency() const;
  int deviceChannels() const;

 private:
  struct Impl;
  DeviceAudioBackend();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
