/*
 * Renders the "menu" and "race" tracks and judges them by their raw samples: length, loudness, the
 * step at the loop point, onsets and zero crossings. A helper keeps each clip in a function-level
 * static map, so the tests in one process share the same samples instead of asking again. The
 * remaining tests compare repeated requests with a separately made clip and try a name that has no
 * track.
 */
#include "content/audio/MusicTracks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"
#include "tests/support/EngineFixture.h"

namespace {

using content::MusicTracks;

class MusicTracksTest : public testsupport::EngineTest {
 protected:
  static const std::vector<std::int16_t>& Track(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> made;
    auto& clip = made[name];
    // Takes only names that yield a clip, since the result is dereferenced at once; the static map
    // keeps the clip alive, so the returned reference outlasts the test.
    if (!clip) clip = MusicTracks::Request(name).get();
    return clip->samples();
  }
};

double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

TEST_F(MusicTracksTest, EachTrackLoopsForAMinuteOrMoreWithoutASeam) {
  for (const char* name : {"menu", "race"}) {
    const auto& s = Track(name);
    const float seconds = MusicTracks::Seconds(name);
    EXPECT_GE(seconds, 60.0f) << name;
    EXPECT_NEAR(double(s.size()) / MusicTracks::kSampleRate, seconds, 0.01) << name;
    int largest = 0, peak = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LE(std::abs(s.front() - s.back()), largest) << name << ": the wrap is a step like any";
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_GT(Rms(s, 0, s.size()), 0.05 * 32767) << name << " is nearly silent";
  }
}

TEST_F(MusicTracksTest, TracksHaveARhythmAndATuneNotOneTone) {
  for (const char* name : {"menu", "race"}) {
    const auto& s = Track(name);
    // Loudness in 1/20 s steps: notes and beats make it rise again and again.
    const std::size_t step = MusicTracks::kSampleRate / 20;
    std::vector<double> level;
    for (std::size_t i = 0; i + step <= s.size(); i += step) level.push_back(Rms(s, i, i + step));
    int onsets = 0;
    // The 200 keeps tiny wobbles near silence from counting. After a level of 1000 the next must
    // exceed 1.3 * 1000 + 200 = 1500.
    for (std::size_t i = 1; i < level.size(); ++i) onsets += level[i] > 1.3 * level[i - 1] + 200;
    EXPECT_GT(onsets, int(MusicTracks::Seconds(name))) << name << ": more than one onset a second";
    // Pitch content changes: zero crossings per quarter second take many values.
    std::set<int> crossingRates;
    const std::size_t q = MusicTracks::kSampleRate / 4;
    for (std::size_t i = 0; i + q <= s.size(); i += q) {
      int crossings = 0;
      for (std::size_t k = i + 1; k < i + q; ++k) crossings += (s[k - 1] < 0) != (s[k] < 0);
      // Integer division groups close rates, so 123 and 128 crossings both count as 12 and slight
      // drift does not pass for a tune.
      crossingRates.insert(crossings / 10);
    }
    EXPECT_GE(crossingRates.size(), 8u) << name << " sounds like one tone";
  }
  EXPECT_NE(Track("menu"), Track("race"));
}

TEST_F(MusicTracksTest, SameTrackEveryTimeAndOneRenderShared) {
  // This compares the clip pointers, so equal samples in two separate clips would fail; the next
  // line compares contents.
  EXPECT_EQ(MusicTracks::Request("menu").get(), MusicTracks::Request("menu").get());
  EXPECT_EQ(MusicTracks::Make("race")->samples(), Track("race"));
}

TEST_F(MusicTracksTest, AnUnknownTrackIsReportedAndGivesNoClip) {
  EXPECT_EQ(MusicTracks::Make("polka"), nullptr);
  EXPECT_TRUE(LoggedError("polka"));
  EXPECT_EQ(MusicTracks::Seconds("polka"), 0.0f);
}

}  // namespace
