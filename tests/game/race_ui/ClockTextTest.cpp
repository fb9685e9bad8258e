/*
 * Checks the race clock texts and the countdown calls. Fixed tables pin known results, and a
 * second test compares the clocks with a small printf model, Rounded() followed by Printed(), over
 * extreme inputs. The model first rounds to whole units and then splits them, so a carry reaches
 * the seconds and minutes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "game/race_ui/ClockText.h"

namespace {

using game::ClockText;

// Each clock rounds in its own smallest unit. 59.996 s is 5999.6 hundredths, rounded to 6000, so
// the HUD shows 01:00:00, while the precise clock still has 59996 milliseconds and shows
// 00:59:996. Negative time reads as zero.
TEST(ClockTextTest, EveryRenderingRoundsToWhatItShows) {
  struct Case {
    float seconds;
    const char* hud;
    const char* precise;
    const char* shortClock;
  };
  const Case cases[] = {
      {0.0f, "00:00:00", "00:00:000", "00:00"},     {75.456f, "01:15:46", "01:15:456", "01:15"},
      {59.7f, "00:59:70", "00:59:700", "01:00"},    {59.996f, "01:00:00", "00:59:996", "01:00"},
      {59.9996f, "01:00:00", "01:00:000", "01:00"}, {150.0f, "02:30:00", "02:30:000", "02:30"},
      {3725.5f, "62:05:50", "62:05:500", "62:06"},  {-0.5f, "00:00:00", "00:00:000", "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockText::Hud(c.seconds), c.hud) << c.seconds;
    EXPECT_EQ(ClockText::Precise(c.seconds), c.precise) << c.seconds;
    EXPECT_EQ(ClockText::Short(c.seconds), c.shortClock) << c.seconds;
  }
}

// The clocks as printf writes them, from the same rounded units.
std::string Printed(long long units, long long perMinute, long long perSecond, const char* frac) {
  char out[96];
  char fraction[32] = "";
  // The fraction's own format sets its width, two or three digits; with a null format the clock
  // has only minutes and seconds.
  if (frac) std::snprintf(fraction, sizeof fraction, frac, units % perSecond);
  std::snprintf(out, sizeof out, frac ? "%02lld:%02lld:%s" : "%02lld:%02lld", units / perMinute,
                units / perSecond % 60, fraction);
  return out;
}

long long Rounded(float seconds, int perSecond) {
  // NaN fails the comparison and counts as zero, like negative values. The product is taken in
  // double, where a float times 1000 is exact, so llround does the only rounding.
  return seconds > 0.0f ? std::llround(static_cast<double>(seconds) * perSecond) : 0;
}

TEST(ClockTextTest, EveryClockReadsAsPrintfWouldWriteIt) {
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {
      0.0f,    0.004f,   0.005f,  9.99f,    59.999f,
      600.0f,  5999.99f, 6000.0f, 359999.f, 1e7f,
      3.4e38f, inf,      -inf,    -3.0f,    std::numeric_limits<float>::quiet_NaN(),
      1e-30f,  123.4567f};
  for (float v : values) {
    EXPECT_EQ(ClockText::Hud(v), Printed(Rounded(v, 100), 6000, 100, "%02lld")) << v;
    EXPECT_EQ(ClockText::Precise(v), Printed(Rounded(v, 1000), 60000, 1000, "%03lld")) << v;
    EXPECT_EQ(ClockText::Short(v), Printed(Rounded(v, 1), 60, 1, nullptr)) << v;
  }
  // 600050 hundredths are 100 minutes and 50 hundredths: minutes do not roll over into hours, and
  // the field grows past two digits.
  EXPECT_EQ(ClockText::Hud(6000.5f), "100:00:50");
}

// The countdown is split into thirds of its length, not into seconds. With length 4 the borders
// are at about 2.67 and 1.33 left, so 2.7 calls 3, 2.6 calls 2 and 1.3 calls 1. GO needs a running
// race and is gone by 1.2 s; a zero length calls nothing.
TEST(ClockTextTest, CountdownCallsThreeTwoOneThenGo) {
  struct Case {
    float length, left, raceTime;
    bool running;
    const char* call;
  };
  const Case cases[] = {
      {4.0f, 4.0f, 0.0f, false, "3"},  {4.0f, 2.7f, 0.0f, false, "3"},
      {4.0f, 2.6f, 0.0f, false, "2"},  {4.0f, 1.3f, 0.0f, false, "1"},
      {4.0f, 0.01f, 0.0f, false, "1"}, {2.0f, 1.9f, 0.0f, false, "3"},
      {2.0f, 0.5f, 0.0f, false, "1"},  {4.0f, 0.0f, 0.2f, true, "GO"},
      {4.0f, 0.0f, 1.2f, true, ""},    {4.0f, 0.0f, 0.0f, false, ""},
      {0.0f, 0.0f, 0.0f, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClockText::Countdown(c.length, c.left, c.raceTime, c.running), c.call)
        << c.length << " " << c.left << " " << c.raceTime;
}

}  // namespace
