#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceRenderer.h"

namespace engine {

// Sums every playing voice into one stream of interleaved 16-bit frames: each voice is its
// clip resampled for its rate and pitch and panned (`RenderVoice`), times its volume; the
// sum is clipped to 16 bits. It knows nothing of threads or devices: whoever pulls buffers
// (the sound card's callback, a test) holds the lock the device backend takes around it.
class VoiceMixer {
 public:
  // How many voices can play at once; one more is dropped with a log line.
  static constexpr int kMostVoices = 256;

  // `chunkFrames` is the most frames rendered in one pass; longer fills take several passes,
  // so filling never allocates.
  VoiceMixer(int rate, int channels, int chunkFrames);

  VoiceId Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix);
  void Mix(VoiceId voice, const VoiceMix& mix);
  void Stop(VoiceId voice);
  void Seek(VoiceId voice, float seconds);
  // False once stopped or once a clip that does not loop handed out its last sample.
  bool IsActive(VoiceId voice) const;
  float Position(VoiceId voice) const;
  // Forgets voices that played to their end.
  void ReleaseFinished();
  std::vector<VoiceId> ActiveVoices() const;

  // Writes `frames` frames of the mix, moving every voice on.
  void Fill(std::int16_t* out, int frames);

  // What a voice was last told: its gain and whether it is held; -1 / false when it is gone.
  float VolumeOf(VoiceId voice) const;
  bool PausedOf(VoiceId voice) const;
  int rate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  struct Voice {
    AudioClipPtr clip;
    VoicePlayhead playhead;
    float volume = 1.0f;
  };
  void FillChunk(std::int16_t* out, int frames);

  int rate_;
  int channels_;
  int chunkFrames_;
  std::map<VoiceId, Voice> voices_;
  std::vector<std::int16_t> voiceBuffer_;
  std::vector<float> sum_;
  VoiceId next_ = 1;
};

}  // namespace engine
