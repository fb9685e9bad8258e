/*
 * Checks the function that turns one clip and one playhead into interleaved output samples,
 * without an engine, mixer or device. A test builds a small clip with known values, sets up a
 * VoicePlayhead, renders some frames and compares the samples and the playhead afterwards. The
 * playhead carries the state from one call to the next, so rendering twice with the same one
 * continues where the first call stopped.
 */
#include "engine/audio/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using engine::AudioClip;
using engine::RenderVoice;
using engine::VoicePlayhead;

// A mono ramp 0, 100, 200, ... so every output sample says where in the clip it came from.
engine::AudioClipPtr Ramp(int frames, int rate) {
  std::vector<std::int16_t> s;
  // The values fit in 16 bits up to frame 327, so longer ramps would wrap round.
  for (int i = 0; i < frames; ++i) s.push_back(static_cast<std::int16_t>(100 * i));
  return AudioClip::FromSamples("ramp", s, 1, rate);
}

std::vector<std::int16_t> Render(const AudioClip& clip, VoicePlayhead& p, int frames,
                                 int channels = 2, int rate = 1000) {
  // Filled with -1 so that a sample the renderer skipped is not mistaken for silence, which must
  // be written as 0.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * channels), -1);
  RenderVoice(clip, p, out.data(), frames, channels, rate);
  return out;
}

TEST(VoiceRendererTest, ResamplesByClipRateAndPitch) {
  struct Case {
    int clipRate;
    float pitch;
    double step;  // clip frames per output frame at 1000 Hz
  };
  // The step is clip rate / 1000 x pitch: 2000 Hz at pitch 0.5 moves one clip frame for each
  // output frame, 500 Hz at pitch 1 only half of one, which lands between two samples.
  const std::vector<Case> cases = {
      {1000, 1.0f, 1.0}, {500, 1.0f, 0.5}, {1000, 2.0f, 2.0}, {2000, 0.5f, 1.0}, {1000, 1.5f, 1.5}};
  for (const Case& c : cases) {
    auto clip = Ramp(64, c.clipRate);
    VoicePlayhead p;
    p.pitch = c.pitch;
    const auto out = Render(*clip, p, 10);
    for (int f = 0; f < 10; ++f) {
      EXPECT_NEAR(out[static_cast<std::size_t>(2 * f)], 100.0 * c.step * f, 1.0)
          << c.clipRate << " Hz, pitch " << c.pitch << ", frame " << f;
      EXPECT_EQ(out[static_cast<std::size_t>(2 * f)], out[static_cast<std::size_t>(2 * f + 1)])
          << "a mono clip sounds the same on both sides";
    }
    EXPECT_NEAR(p.frame, 10 * c.step, 1e-9);
    EXPECT_FALSE(p.finished);
  }
}

TEST(VoiceRendererTest, ClipThatDoesNotLoopEndsInSilence) {
  auto clip = Ramp(8, 1000);
  VoicePlayhead p;
  // The clip fills 8 of the 12 frames; the remaining four have to be written as zeros.
  const auto out = Render(*clip, p, 12);
  EXPECT_TRUE(p.finished);
  EXPECT_EQ(out[2 * 7], 700) << "the last sample is heard";
  for (int f = 8; f < 12; ++f) EXPECT_EQ(out[static_cast<std::size_t>(2 * f)], 0);
  // A finished playhead can be rendered again and gives only silence, without starting over.
  const auto after = Render(*clip, p, 4);
  for (std::int16_t s : after) EXPECT_EQ(s, 0);
}

TEST(VoiceRendererTest, LoopWrapsAndKeepsPlaying) {
  auto clip = Ramp(8, 1000);
  VoicePlayhead p;
  p.loop = true;
  // 20 frames over a clip of 8 are two full rounds and 4 frames, which is where the playhead has
  // to stand.
  const auto out = Render(*clip, p, 20);
  EXPECT_FALSE(p.finished);
  for (int f = 0; f < 20; ++f) EXPECT_EQ(out[static_cast<std::size_t>(2 * f)], 100 * (f % 8));
  EXPECT_NEAR(p.frame, 4.0, 1e-9);
}

TEST(VoiceRendererTest, PausedVoiceHoldsItsPlaceInSilence) {
  auto clip = Ramp(32, 1000);
  VoicePlayhead p;
  p.frame = 5.0;
  p.paused = true;
  for (std::int16_t s : Render(*clip, p, 16)) EXPECT_EQ(s, 0);
  EXPECT_EQ(p.frame, 5.0);
  p.paused = false;
  EXPECT_EQ(Render(*clip, p, 1)[0], 500);
}

TEST(VoiceRendererTest, PanFadesTheFarSide) {
  std::vector<std::int16_t> flat(16, 1000);
  auto clip = AudioClip::FromSamples("flat", flat, 1, 1000);
  struct Case {
    float pan;
    int left, right;
  };
  // Pan only lowers the side it moves away from and never raises the other: at -0.25 the left
  // stays at 1000 and the right falls to 1000 x (1 - 0.25) = 750.
  const std::vector<Case> cases = {{0.0f, 1000, 1000},
                                   {1.0f, 0, 1000},
                                   {-1.0f, 1000, 0},
                                   {0.5f, 500, 1000},
                                   {-0.25f, 1000, 750}};
  for (const Case& c : cases) {
    VoicePlayhead p;
    p.pan = c.pan;
    const auto out = Render(*clip, p, 2);
    EXPECT_EQ(out[0], c.left) << c.pan;
    EXPECT_EQ(out[1], c.right) << c.pan;
  }
}

TEST(VoiceRendererTest, StereoClipKeepsItsSidesAndLengthOnlyClipIsTimedSilence) {
  // The samples alternate left and right, so these four make two frames.
  auto stereo = AudioClip::FromSamples("lr", {1000, -1000, 1000, -1000}, 2, 1000);
  VoicePlayhead p;
  const auto out = Render(*stereo, p, 2);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], -1000);

  auto silent = AudioClip::Create("timed", 0.01f);  // 441 frames at its default 44.1 kHz
  VoicePlayhead q;
  // One clip frame for each output frame, so 440 of the 441 are used and the voice is not finished
  // yet. The two frames rendered next go past the end.
  const auto quiet = Render(*silent, q, 440, 2, 44100);
  for (std::int16_t s : quiet) EXPECT_EQ(s, 0);
  EXPECT_FALSE(q.finished);
  Render(*silent, q, 2, 2, 44100);
  EXPECT_TRUE(q.finished);
}

}  // namespace
