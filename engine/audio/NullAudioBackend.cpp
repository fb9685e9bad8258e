/*
 * Plays voices in time only: each has a clip, a position in seconds and the mix it was last given,
 * and no samples are made. Advance moves the positions, wraps looping voices and erases ended
 * ones, so without a Stop a voice lasts until the Advance that finds it at its end.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"

namespace engine {

namespace {
// Frame times do not add up exactly; a clip counts as ended within a microsecond.
constexpr double kEndTolerance = 1e-6;
}  // namespace

VoiceId NullAudioBackend::Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) {
  if (!clip) return 0;
  const VoiceId id = next_++;
  voices_[id] = Voice{
      clip, std::clamp(static_cast<double>(startTime), 0.0, static_cast<double>(clip->length())),
      mix};
  return id;
}

void NullAudioBackend::Mix(VoiceId voice, const VoiceMix& mix) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.mix = mix;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::Seek(VoiceId voice, float seconds) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.position =
      std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(it->second.clip->length()));
}

float NullAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : static_cast<float>(it->second.position);
}

void NullAudioBackend::Advance(float unscaledDt) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    // Negative times and pitches count as 0, so a voice never runs backwards; 0.5 s at pitch 2
    // moves it by 1 s.
    if (!v.mix.paused) v.position += std::max(0.0f, unscaledDt) * std::max(0.0f, v.mix.pitch);
    const double length = v.clip->length();
    if (v.position + kEndTolerance < length) {
      ++it;
    } else if (v.mix.loop && length > 0.0) {
      // Keeps the overshoot: 2.25 s in a 1 s clip becomes 0.25 s. A clip of no length is erased
      // even when it loops, as there is nothing to wrap into.
      v.position = std::fmod(v.position, length);
      ++it;
    } else {
      it = voices_.erase(it);
    }
  }
}

// The pointer holds only until the voice is stopped or erased by Advance.
const VoiceMix* NullAudioBackend::MixOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second.mix;
}

const AudioClip* NullAudioBackend::ClipOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : it->second.clip.get();
}

}  // namespace engine
