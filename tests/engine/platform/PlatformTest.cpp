/*
 * Checks the date type and the platform settings. The date tests parse text, subtract dates and
 * pin the current time; the screen test sets a resolution and reads it back both through a
 * listener and through Screen. The pinned time and the screen settings are process-wide, so the
 * tests put them back before they end.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

namespace {

using engine::DateTime;

TEST(DateTimeTest, ParsesBothFormsAndRoundTrips) {
  struct Case {
    const char* text;
    bool ok;
    const char* written;
  };
  const Case cases[] = {
      {"2019-06-12 18:32:00", true, "2019-06-12 18:32:00"},
      {"06/12/2019 18:32:00", true, "2019-06-12 18:32:00"},
      {"2024-02-29 00:00:00", true, "2024-02-29 00:00:00"},
      {"2023-02-29 00:00:00", false, ""},
      {"2019-13-01 00:00:00", false, ""},
      {"yesterday", false, ""},
      {"", false, ""},
      {"2019-06-12 18:32:00 trailing", false, ""},
  };
  for (const Case& c : cases) {
    DateTime d;
    EXPECT_EQ(DateTime::TryParse(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d.ToString(), c.written);
    }
  }
}

TEST(DateTimeTest, DifferencesAndPinnedNow) {
  const DateTime a = DateTime::FromParts(2019, 6, 12, 18, 32, 0);
  const DateTime b = DateTime::FromParts(2019, 6, 14, 18, 31, 59);
  // Two days less one second: 172800 - 1 = 172799.
  EXPECT_EQ(b - a, 2 * 86400 - 1);
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).secondsSinceEpoch, 0);
  // The pin is given as a pointer to b, so it is taken off again while b still exists.
  DateTime::SetNowForTests(&b);
  EXPECT_EQ(DateTime::Now(), b);
  DateTime::SetNowForTests(nullptr);
  EXPECT_GT(DateTime::Now().secondsSinceEpoch, b.secondsSinceEpoch);
}

TEST(ScreenTest, ResolutionReachesTheBackendAndBadSizesAreRefused) {
  engine::ResetPlatformForTests();
  int seenW = 0;
  engine::Screen::SetResolutionListener([&](int w, int, bool) { seenW = w; });
  engine::Screen::SetResolution(1920, 1080, true);
  EXPECT_EQ(seenW, 1920);
  EXPECT_EQ(engine::Screen::height(), 1080);
  EXPECT_TRUE(engine::Screen::fullScreen());
  // A width of 0 is refused and leaves the 1920 set before.
  engine::Screen::SetResolution(0, 1080, true);
  EXPECT_EQ(engine::Screen::width(), 1920);
  engine::QualitySettings::SetQualityLevel(7);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  engine::ResetPlatformForTests();
}

}  // namespace
