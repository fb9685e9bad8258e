#include "content/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/support/EngineFixture.h"

namespace {

using content::SoundBank;

double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

int Peak(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

// The largest jump between neighbouring samples inside the clip.
int LargestStep(const std::vector<std::int16_t>& s) {
  int most = 0;
  for (std::size_t i = 1; i < s.size(); ++i) most = std::max(most, std::abs(s[i] - s[i - 1]));
  return most;
}

class SoundBankTest : public testsupport::EngineTest {};

// Every sound the game and the vehicle content ask for by name.
const std::vector<std::string> kNeeded = {
    "splash", "spray", "motor",  "slide",      "coin",       "cheer",      "crash",
    "click",  "tick",  "finish", "explosion",  "waterspray", "checkpoint", "hit1",
    "hit2",   "hit3",  "clap",   "voice_male", "voice_girl", "voice_kid"};

TEST_F(SoundBankTest, HasEverySoundTheGameNames) {
  for (const std::string& name : kNeeded) EXPECT_NE(SoundBank::Find(name), nullptr) << name;
  EXPECT_EQ(SoundBank::Catalogue().size(), kNeeded.size());
}

TEST_F(SoundBankTest, ClipsHaveTheirLengthAndAreShortMono16Bit) {
  for (const SoundBank::Entry& e : SoundBank::Catalogue()) {
    auto clip = SoundBank::Sound(e.name);
    ASSERT_NE(clip, nullptr) << e.name;
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_TRUE(clip->hasSamples());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), SoundBank::kSampleRate);
    EXPECT_NEAR(clip->length(), e.seconds, 1.0 / SoundBank::kSampleRate) << e.name;
    EXPECT_LE(clip->length(), 2.0f) << e.name << " is meant to be short";
  }
}

TEST_F(SoundBankTest, ClipsAreAudibleNormalisedAndNeverClip) {
  for (const SoundBank::Entry& e : SoundBank::Catalogue()) {
    const auto& s = SoundBank::Sound(e.name)->samples();
    const int peak = Peak(s);
    EXPECT_NEAR(peak, e.level * 32767.0, 2.0) << e.name << " is normalised to its level";
    EXPECT_LT(peak, 32767) << e.name << " clips";
    EXPECT_GT(Rms(s, 0, s.size()), 0.03 * 32767.0) << e.name << " is nearly silent";
  }
}

TEST_F(SoundBankTest, OneShotsStartAndEndAtRestLoopsRunOnWithoutASeam) {
  for (const SoundBank::Entry& e : SoundBank::Catalogue()) {
    const auto& s = SoundBank::Sound(e.name)->samples();
    ASSERT_GT(s.size(), 2u);
    if (e.loop) {
      // The wrap from the last sample to the first is no bigger a step than any inside.
      EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s)) << e.name;
      const std::size_t q = s.size() / 4;
      EXPECT_GT(Rms(s, 0, q), 0.5 * Rms(s, q, 3 * q)) << e.name << " fades at its seam";
    } else {
      EXPECT_LT(std::abs(s.front()), 200) << e.name << " starts with a click";
      EXPECT_LT(std::abs(s.back()), 200) << e.name << " ends with a click";
    }
  }
}

TEST_F(SoundBankTest, SameSoundEveryTimeAndSharedBetweenSources) {
  for (const char* name : {"splash", "cheer", "motor", "hit2"}) {
    auto a = SoundBank::Synthesise(name), b = SoundBank::Synthesise(name);
    EXPECT_EQ(a->samples(), b->samples()) << name;
    EXPECT_EQ(SoundBank::Sound(name), SoundBank::Sound(name));
  }
  EXPECT_NE(SoundBank::Sound("hit1")->samples(), SoundBank::Sound("hit2")->samples());
}

// The voices' harmonics come from a table and a recurrence instead of an exp per
// formant and a sine per harmonic: no sample may move by more than 4 steps of 16
// bits, and on average less than one; sounds without a voice are bit for bit the same.
TEST_F(SoundBankTest, FastSynthesisSoundsAsTheDirectFormulasDo) {
  for (const SoundBank::Entry& e : SoundBank::Catalogue()) {
    const auto fast = SoundBank::Synthesise(e.name)->samples();
    const auto exact = SoundBank::Synthesise(e.name, true)->samples();
    ASSERT_EQ(fast.size(), exact.size()) << e.name;
    int most = 0;
    double squares = 0.0;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      const int d = std::abs(fast[i] - exact[i]);
      most = std::max(most, d);
      squares += double(d) * d;
    }
    EXPECT_LE(most, 4) << e.name;
    EXPECT_LT(std::sqrt(squares / double(fast.size())), 1.0) << e.name;
    const bool sung =
        e.name == "cheer" || e.name.rfind("voice_", 0) == 0 || e.name.rfind("hit", 0) == 0;
    if (!sung) {
      EXPECT_EQ(fast, exact) << e.name;
    }
  }
}

// The shared clip is made when first played or read, and is the same as a fresh one.
TEST_F(SoundBankTest, SharedClipIsMadeWhenNeededAndMatchesAFreshOne) {
  for (const char* name : {"cheer", "tick"}) {
    auto shared = SoundBank::Sound(name);
    EXPECT_EQ(shared->frameCount(), SoundBank::Synthesise(name)->frameCount()) << name;
    EXPECT_EQ(shared->samples(), SoundBank::Synthesise(name)->samples()) << name;
  }
}

TEST_F(SoundBankTest, UnknownNameIsReportedAndGivesNoClip) {
  EXPECT_EQ(SoundBank::Sound("kazoo"), nullptr);
  EXPECT_TRUE(LoggedError("kazoo"));
}

}  // namespace
