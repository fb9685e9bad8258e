/*
 * Turns a clip and a playhead into interleaved 16-bit output, one output frame at a time. For each
 * frame it interpolates the source at the playhead's fractional position, applies the pan gains
 * and steps on by the ratio of source rate to output rate times pitch. All progress is kept in the
 * playhead, so consecutive calls continue where the last one stopped.
 */
#include "engine/audio/VoiceRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

double ClipFrames(const AudioClip& clip) {
  if (clip.hasSamples()) return static_cast<double>(clip.frameCount());
  return static_cast<double>(clip.length()) * clip.frequency();
}

namespace {

// Linear interpolation between two neighbouring frames of one source channel.
float SampleAt(const AudioClip& clip, double frame, int channel, bool loop) {
  const std::size_t frames = clip.frameCount();
  const auto i = static_cast<std::size_t>(frame);
  // Frame 2.25 lies a quarter of the way from frame 2 to frame 3: values 100 and 200 give 125.
  const float t = static_cast<float>(frame - static_cast<double>(i));
  std::size_t j = i + 1;
  // Looping clips blend their last frame into the first, so the seam is as smooth as the rest.
  if (j >= frames) j = loop ? 0 : frames - 1;
  const auto channels = static_cast<std::size_t>(clip.channels());
  const auto c = static_cast<std::size_t>(channel);
  const float a = clip.samples()[std::min(i, frames - 1) * channels + c];
  const float b = clip.samples()[j * channels + c];
  return a + (b - a) * t;
}

// Left and right gains: the far side fades out as the voice moves over.
void PanGains(float pan, float& left, float& right) {
  pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  // The near side stays at full gain: a pan of 0.25 gives left 0.75 and right 1, and the centre
  // gives 1 on both.
  left = pan > 0.0f ? 1.0f - pan : 1.0f;
  right = pan < 0.0f ? 1.0f + pan : 1.0f;
}

std::int16_t ToPcm(float v) {
  return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

}  // namespace

void RenderVoice(const AudioClip& clip, VoicePlayhead& p, std::int16_t* out, int frames,
                 int outChannels, int outRate) {
  const std::size_t total =
      static_cast<std::size_t>(frames) * static_cast<std::size_t>(outChannels);
  // Silence goes in first, so each early return below leaves a valid buffer.
  std::fill(out, out + total, std::int16_t{0});
  if (p.paused || p.finished || frames <= 0 || outChannels <= 0 || outRate <= 0) return;
  const double length = ClipFrames(clip);
  if (length <= 0.0) {
    // An empty clip that loops stays active and silent; otherwise it ends at once.
    p.finished = !p.loop;
    return;
  }
  // A 22050 Hz clip at pitch 1 on a 44100 Hz output moves half a source frame per output frame.
  const double step =
      std::max(0.0, static_cast<double>(p.pitch)) * clip.frequency() / static_cast<double>(outRate);
  float left = 1.0f, right = 1.0f;
  PanGains(p.pan, left, right);
  const bool audible = clip.hasSamples();
  const int sourceChannels = clip.channels();
  for (int f = 0; f < frames; ++f) {
    if (p.frame >= length) {
      if (!p.loop) {
        p.finished = true;
        return;
      }
      // The remainder is kept so that loops stay in time: frame 100.5 of 100 goes on at 0.5.
      p.frame = std::fmod(p.frame, length);
    }
    if (audible) {
      std::int16_t* frame = out + static_cast<std::ptrdiff_t>(f) * outChannels;
      for (int c = 0; c < outChannels; ++c) {
        // A mono clip feeds every output channel; a stereo clip on four outputs goes 0, 1, 0, 1.
        // Pan affects only the first two outputs, and a mono output ignores it.
        const int source = sourceChannels == 1 ? 0 : c % sourceChannels;
        const float gain = c == 0 && outChannels > 1 ? left : (c == 1 ? right : 1.0f);
        frame[c] = ToPcm(SampleAt(clip, p.frame, source, p.loop) * gain);
      }
    }
    p.frame += step;
  }
  // Marks the end in the same call that wrote the last sample, not one buffer later.
  if (!p.loop && p.frame >= length) p.finished = true;
}

}  // namespace engine
