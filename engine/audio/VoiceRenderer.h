#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// Where one voice stands in its clip and how it should sound; the device backend
// keeps one per playing voice and fills the mixer's buffers from it.
struct VoicePlayhead {
  double frame = 0.0;  // clip frames, fractional between samples
  float pitch = 1.0f;  // playback rate
  float pan = 0.0f;    // -1 left .. 1 right
  bool loop = false;
  bool paused = false;
  bool finished = false;  // a clip that does not loop has played its last sample
};

// Writes `frames` frames of 16-bit audio with `outChannels` interleaved channels at
// `outRate` Hz: the clip resampled by its own rate and the pitch, panned, moving the
// playhead on. A paused playhead writes silence and stays where it is; after the end
// of a clip that does not loop the rest is silence and the playhead is finished. Clips
// known only by their length play as silence of that length.
void RenderVoice(const AudioClip& clip, VoicePlayhead& playhead, std::int16_t* out, int frames,
                 int outChannels, int outRate);

// Clip frames of a clip: its samples, or its length at its rate when it has none.
double ClipFrames(const AudioClip& clip);

}  // namespace engine
