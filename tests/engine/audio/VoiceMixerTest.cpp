// The mixer's sums, pulled buffer by buffer as a sound card's thread would, without one.
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::VoiceId;
using engine::VoiceMix;
using engine::VoiceMixer;

// At 1000 Hz one output frame is one millisecond, so frame counts and positions in seconds convert
// at sight: 40 frames are 0.040 s.
constexpr int kRate = 1000;

// Every sample has the same value, so what is heard depends on the gains alone and not on where in
// the clip the voice stands.
AudioClipPtr Flat(std::int16_t value, int frames, int rate = kRate) {
  return AudioClip::FromSamples("flat", std::vector<std::int16_t>(frames, value), 1, rate);
}

VoiceMix At(float volume, float pan = 0.0f, bool loop = false) {
  VoiceMix m;
  m.volume = volume;
  m.pan = pan;
  m.loop = loop;
  return m;
}

// A fake device: pulls `frames` stereo frames from the mixer.
std::vector<std::int16_t> Pull(VoiceMixer& mixer, int frames) {
  // The filler -7 is a value no test expects, so a sample that Fill left unwritten shows up
  // instead of passing for silence.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, -7);
  mixer.Fill(out.data(), frames);
  return out;
}

class VoiceMixerTest : public testsupport::EngineTest {};

TEST_F(VoiceMixerTest, EachVoiceIsScaledByItsVolumeThenTheSumIsClipped) {
  struct Case {
    std::int16_t a, b;
    float volumeA, volumeB;
    int heard;
  };
  // The clip to 16 bits comes last, on the full sum: 20000 + 20000 = 40000 is held at 32767. For
  // the rounding row, 1001 x 0.5 = 500.5 becomes 501, where cutting would give 500.
  const std::vector<Case> cases = {
      {10000, 20000, 1.0f, 1.0f, 30000},  {10000, 20000, 0.5f, 1.0f, 25000},
      {10000, 20000, 0.25f, 0.5f, 12500}, {10000, -10000, 1.0f, 1.0f, 0},
      {20000, 20000, 1.0f, 1.0f, 32767},  {-20000, -20000, 1.0f, 1.0f, -32768},
      {20000, 20000, 0.0f, 0.0f, 0},      {30000, 30000, 2.0f, 0.5f, 32767},  // a gain is 0..1
      {1001, 0, 0.5f, 1.0f, 501},                                             // rounded, not cut
  };
  for (const Case& c : cases) {
    VoiceMixer mixer(kRate, 2, 64);
    mixer.Start(Flat(c.a, 100), 0.0f, At(c.volumeA));
    mixer.Start(Flat(c.b, 100), 0.0f, At(c.volumeB));
    const auto out = Pull(mixer, 10);
    for (std::int16_t s : out)
      ASSERT_EQ(s, c.heard) << c.a << " x " << c.volumeA << " + " << c.b << " x " << c.volumeB;
  }
}

TEST_F(VoiceMixerTest, PanAndVolumeMultiply) {
  VoiceMixer mixer(kRate, 2, 64);
  // Pan 0.5 to the right leaves the right side whole and takes the left to 1 - 0.5. With the
  // volume that makes 8000 x 0.5 x 0.5 = 2000 on the left and 8000 x 0.5 = 4000 on the right.
  mixer.Start(Flat(8000, 100), 0.0f, At(0.5f, 0.5f));
  const auto out = Pull(mixer, 4);
  EXPECT_EQ(out[0], 2000) << "left: half the pan's gain, half the volume";
  EXPECT_EQ(out[1], 4000) << "right: the full side, half the volume";
}

TEST_F(VoiceMixerTest, OneShotEndsWithItsLastSampleAndItsPlaceIsFreed) {
  VoiceMixer mixer(kRate, 2, 32);
  const VoiceId shot = mixer.Start(Flat(1000, 50), 0.0f, At(1.0f));
  const VoiceId hum = mixer.Start(Flat(100, 8), 0.0f, At(1.0f, 0.0f, true));
  ASSERT_NE(shot, 0u);
  ASSERT_NE(hum, shot);
  auto out = Pull(mixer, 40);
  EXPECT_TRUE(mixer.IsActive(shot));
  EXPECT_NEAR(mixer.Position(shot), 0.040f, 1e-6f);
  // 40 frames were pulled before, so frame 9 of this buffer is frame 49 of the one-shot, its last:
  // 1000 + 100 from the loop. The samples are interleaved, so 2 x frame is the left one.
  out = Pull(mixer, 20);
  EXPECT_EQ(out[2 * 9], 1100) << "frame 49 is the one-shot's last";
  EXPECT_EQ(out[2 * 10], 100) << "then only the loop is heard";
  EXPECT_FALSE(mixer.IsActive(shot));
  EXPECT_TRUE(mixer.IsActive(hum));
  // The finished voice is already inactive but keeps its place until this call. After it the id is
  // unknown, and VolumeOf answers an unknown id with a negative number.
  mixer.ReleaseFinished();
  EXPECT_EQ(mixer.ActiveVoices(), std::vector<VoiceId>{hum});
  EXPECT_LT(mixer.VolumeOf(shot), 0.0f) << "the finished voice is gone";
  EXPECT_GT(mixer.Start(Flat(1, 4), 0.0f, At(1.0f)), hum) << "ids are never reused";
}

TEST_F(VoiceMixerTest, PauseHoldsThePlaceInSilenceAndStopIsImmediate) {
  VoiceMixer mixer(kRate, 2, 64);
  VoiceMix held = At(1.0f);
  held.paused = true;
  const VoiceId voice = mixer.Start(Flat(3000, 100), 0.02f, held);
  const VoiceId other = mixer.Start(Flat(500, 100), 0.0f, At(1.0f));
  EXPECT_TRUE(mixer.PausedOf(voice));
  auto out = Pull(mixer, 30);
  EXPECT_EQ(out[0], 500) << "a held voice adds nothing";
  EXPECT_NEAR(mixer.Position(voice), 0.02f, 1e-6f) << "and has not moved";
  EXPECT_TRUE(mixer.IsActive(voice));

  // Unpausing goes on from 0.02 s, so ten frames later the voice is at 0.03 s and both voices are
  // heard: 3000 + 500.
  mixer.Mix(voice, At(1.0f));
  out = Pull(mixer, 10);
  EXPECT_EQ(out[0], 3500);
  EXPECT_NEAR(mixer.Position(voice), 0.03f, 1e-6f);

  mixer.Stop(other);
  EXPECT_FALSE(mixer.IsActive(other));
  EXPECT_EQ(Pull(mixer, 1)[0], 3000);
  mixer.Seek(voice, 5.0f);
  EXPECT_NEAR(mixer.Position(voice), 0.1f, 1e-6f) << "a seek past the end stops at the end";
}

TEST_F(VoiceMixerTest, SilentVoiceStillPlaysOnAndEndsOnTime) {
  VoiceMixer mixer(kRate, 2, 64);
  const VoiceId muted = mixer.Start(Flat(9000, 20), 0.0f, At(0.0f));
  for (std::int16_t s : Pull(mixer, 19)) EXPECT_EQ(s, 0);
  EXPECT_TRUE(mixer.IsActive(muted));
  // 19 of the 20 frames are played, so the second frame of this pull lies past the end. A mixer
  // that skipped voices of zero volume would leave this one active.
  Pull(mixer, 2);
  EXPECT_FALSE(mixer.IsActive(muted)) << "muting does not hold a voice back";
}

TEST_F(VoiceMixerTest, ClipRateAndPitchSetHowFastTheVoiceMoves) {
  struct Case {
    int clipRate;
    float pitch;
    float seconds;  // into the clip after 100 ms of output
  };
  // The position is in seconds of the clip, so the clip's rate cancels out and pitch alone changes
  // it: 0.1 s of output at pitch 0.5 is 0.05 s of clip, at 2000 Hz as at any other rate. The clips
  // last 4 s, so none ends first.
  const std::vector<Case> cases = {
      {kRate, 1.0f, 0.1f}, {kRate, 2.0f, 0.2f}, {kRate / 2, 1.0f, 0.1f}, {2 * kRate, 0.5f, 0.05f}};
  for (const Case& c : cases) {
    VoiceMixer mixer(kRate, 2, 16);
    VoiceMix mix = At(1.0f);
    mix.pitch = c.pitch;
    const VoiceId v = mixer.Start(Flat(100, 4 * c.clipRate, c.clipRate), 0.0f, mix);
    Pull(mixer, 100);
    EXPECT_NEAR(mixer.Position(v), c.seconds, 1e-5f) << c.clipRate << " Hz at " << c.pitch;
  }
}

TEST_F(VoiceMixerTest, LongBuffersAreFilledInChunksToTheSameSamples) {
  std::vector<std::int16_t> ramp;
  for (int i = 0; i < 300; ++i) ramp.push_back(static_cast<std::int16_t>(50 * i - 7000));
  // At 700 Hz on a 1000 Hz device each output frame moves 0.7 clip frames, so chunk borders fall
  // between samples and a rounded playhead would be seen. The one-shot ends after about 429 output
  // frames and the loop, begun at frame 70, wraps after about 329, so both events lie within the
  // 500 pulled.
  const auto clip = AudioClip::FromSamples("ramp", ramp, 1, 700);
  // The last argument is the chunk size: 500 frames take 72 chunks of up to 7 here, and a single
  // one in the mixer below.
  VoiceMixer small(kRate, 2, 7);
  VoiceMixer whole(kRate, 2, 1024);
  for (VoiceMixer* m : {&small, &whole}) {
    m->Start(clip, 0.0f, At(0.75f, -0.3f));
    m->Start(clip, 0.1f, At(0.5f, 0.6f, true));
  }
  EXPECT_EQ(Pull(small, 500), Pull(whole, 500));
}

TEST_F(VoiceMixerTest, OneVoiceTooManyIsDroppedWithALogLine) {
  VoiceMixer mixer(kRate, 2, 16);
  const auto clip = Flat(1, 10);
  for (int i = 0; i < VoiceMixer::kMostVoices; ++i)
    ASSERT_NE(mixer.Start(clip, 0.0f, At(1.0f)), 0u);
  // Id 0 means that no voice was started. Voices already playing are kept and the newcomer is the
  // one dropped.
  EXPECT_EQ(mixer.Start(clip, 0.0f, At(1.0f)), 0u);
  EXPECT_TRUE(LoggedError("voices play")) << "the drop is said";
  errorLines_.clear();
  // Runs all the 10-frame clips past their end. ReleaseFinished is not called, so Start itself has
  // to make use of the places they held.
  Pull(mixer, 20);
  EXPECT_NE(mixer.Start(clip, 0.0f, At(1.0f)), 0u) << "finished voices make room";
}

}  // namespace
