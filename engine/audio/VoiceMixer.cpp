/*
 * Mixes voices in software: each one is rendered into a scratch buffer, scaled by its gain and
 * added to a float sum, which becomes 16-bit output at the end. Fill splits a request into chunks
 * that fit the buffers made at construction. Rendering moves the playheads and marks ended voices
 * as finished; they stay in the map, silent, until ReleaseFinished, which Start also calls.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

float Gain(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void Apply(VoicePlayhead& p, const VoiceMix& mix) {
  // NaN falls back to normal speed. The volume is not part of the playhead, because RenderVoice
  // does not apply one; FillChunk does.
  p.pitch = std::isnan(mix.pitch) ? 1.0f : std::clamp(mix.pitch, 0.0f, 3.0f);
  p.pan = mix.pan;
  p.loop = mix.loop;
  p.paused = mix.paused;
}

double ClampedFrame(const AudioClip& clip, float seconds) {
  const double at = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds) * clip.frequency();
  return std::clamp(at, 0.0, ClipFrames(clip));
}

}  // namespace

// The buffers are sized from members that are already limited to at least 1, and `sum_` from
// `voiceBuffer_`, so the declaration order in the class matters here.
VoiceMixer::VoiceMixer(int rate, int channels, int chunkFrames)
    : rate_(std::max(1, rate)),
      channels_(std::max(1, channels)),
      chunkFrames_(std::max(1, chunkFrames)),
      voiceBuffer_(static_cast<std::size_t>(chunkFrames_) * static_cast<std::size_t>(channels_)),
      sum_(voiceBuffer_.size()) {}

VoiceId VoiceMixer::Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) {
  if (!clip) return 0;
  // Finished voices leave first, so they do not count towards the limit.
  ReleaseFinished();
  if (static_cast<int>(voices_.size()) >= kMostVoices) {
    LogError("Audio: all " + std::to_string(kMostVoices) + " voices play; '" + clip->name() +
             "' is dropped");
    return 0;
  }
  Voice voice;
  voice.clip = clip;
  voice.playhead.frame = ClampedFrame(*clip, startTime);
  voice.volume = Gain(mix.volume);
  Apply(voice.playhead, mix);
  const VoiceId id = next_++;
  voices_.emplace(id, std::move(voice));
  return id;
}

void VoiceMixer::Mix(VoiceId voice, const VoiceMix& mix) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = Gain(mix.volume);
  Apply(it->second.playhead, mix);
}

void VoiceMixer::Stop(VoiceId voice) { voices_.erase(voice); }

void VoiceMixer::Seek(VoiceId voice, float seconds) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.playhead.frame = ClampedFrame(*it->second.clip, seconds);
}

bool VoiceMixer::IsActive(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && !it->second.playhead.finished;
}

float VoiceMixer::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0.0f;
  const AudioClip& clip = *it->second.clip;
  // The last step can carry the playhead past the end, so the position is capped at the clip's
  // length.
  return static_cast<float>(std::min(it->second.playhead.frame, ClipFrames(clip)) /
                            clip.frequency());
}

void VoiceMixer::ReleaseFinished() {
  std::erase_if(voices_, [](const auto& entry) { return entry.second.playhead.finished; });
}

std::vector<VoiceId> VoiceMixer::ActiveVoices() const {
  std::vector<VoiceId> ids;
  for (const auto& [id, voice] : voices_)
    if (!voice.playhead.finished) ids.push_back(id);
  return ids;
}

// With chunks of 1024 frames, a request for 2500 runs as 1024, 1024 and 452. `out` moves by
// samples, that is frames times channels.
void VoiceMixer::Fill(std::int16_t* out, int frames) {
  while (frames > 0) {
    const int now = std::min(frames, chunkFrames_);
    FillChunk(out, now);
    out += static_cast<std::ptrdiff_t>(now) * channels_;
    frames -= now;
  }
}

void VoiceMixer::FillChunk(std::int16_t* out, int frames) {
  const std::size_t samples =
      static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  std::fill_n(sum_.begin(), samples, 0.0f);
  for (auto& [id, voice] : voices_) {
    if (voice.playhead.finished) continue;
    // A voice at no volume still moves on, so it ends when it would have been heard to.
    RenderVoice(*voice.clip, voice.playhead, voiceBuffer_.data(), frames, channels_, rate_);
    if (voice.volume <= 0.0f) continue;
    // Adding in float keeps sums beyond 16 bits whole until all voices are in: 30000 + 30000 -
    // 40000 comes out as 20000, where clipping after each voice would give -7233.
    for (std::size_t i = 0; i < samples; ++i) sum_[i] += voice.volume * voiceBuffer_[i];
  }
  for (std::size_t i = 0; i < samples; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(sum_[i]), -32768L, 32767L));
}

float VoiceMixer::VolumeOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  // -1 tells a voice that is gone from one that is muted at 0.
  return it == voices_.end() ? -1.0f : it->second.volume;
}

bool VoiceMixer::PausedOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playhead.paused;
}

}  // namespace engine
