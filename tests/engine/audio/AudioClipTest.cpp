/*
 * Checks audio clips whose samples are made by a callback only when needed, covering the
 * properties known beforehand, callbacks that return the wrong number of samples, and a format
 * that cannot be played.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;

class AudioClipTest : public testsupport::EngineTest {};

TEST_F(AudioClipTest, DeferredClipKnowsItsLengthAndMakesItsSamplesOnceWhenRead) {
  int made = 0;
  // 400 frames of 2 channels need 800 samples, and 400 / 1000 Hz is 0.4 s. The counter is captured
  // by reference, so it is declared before the clip.
  auto clip = AudioClip::Deferred("ramp", 400, 2, 1000, [&made] {
    ++made;
    return std::vector<std::int16_t>(800, 7);
  });
  EXPECT_EQ(made, 0) << "nothing is made before something needs the samples";
  EXPECT_TRUE(clip->hasSamples());
  EXPECT_EQ(clip->frameCount(), 400u);
  EXPECT_FLOAT_EQ(clip->length(), 0.4f);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 1000);
  std::thread other([&clip] { clip->Prepare(); });
  // Joining first makes the other thread's work, including the plain int counter, visible here.
  // The reads below must reuse those samples.
  other.join();
  EXPECT_EQ(clip->samples().size(), 800u);
  EXPECT_EQ(clip->samples()[799], 7);
  EXPECT_EQ(made, 1);
}

TEST_F(AudioClipTest, DeferredClipThatMakesTheWrongCountIsFittedToItsLength) {
  struct Case {
    std::size_t made;
  };
  for (const Case c : {Case{10}, Case{1000}}) {
    auto clip = AudioClip::Deferred("short", 100, 1, 1000,
                                    [c] { return std::vector<std::int16_t>(c.made, 5); });
    EXPECT_EQ(clip->samples().size(), 100u);
    EXPECT_EQ(clip->samples()[0], 5);
    // With 10 samples made, index 99 lies in the zero padding; with 1000 it is the last one kept.
    EXPECT_EQ(clip->samples()[99], c.made >= 100 ? 5 : 0);
    EXPECT_TRUE(LoggedError("padded or cut"));
  }
}

TEST_F(AudioClipTest, DeferredClipOfAnUnplayableFormatIsEmpty) {
  // Zero channels make the format unplayable.
  auto clip = AudioClip::Deferred("bad", 100, 0, 1000, [] { return std::vector<std::int16_t>(); });
  EXPECT_FALSE(clip->hasSamples());
  EXPECT_TRUE(LoggedError("not playable"));
}

}  // namespace
