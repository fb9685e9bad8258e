#include "game/race_ui/ClockText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
// Whole units of 1/perSecond in the time, rounded; times below zero read as zero.
long long Units(float seconds, int perSecond) {
  if (!(seconds > 0.0f)) return 0;
  return std::llround(static_cast<double>(seconds) * perSecond);
}

std::string Format(long long minutes, long long secs, const char* fractionFormat = nullptr,
                   long long fraction = 0) {
  char buf[48];
  if (fractionFormat) {
    char frac[16];
    std::snprintf(frac, sizeof frac, fractionFormat, fraction);
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%s", minutes, secs, frac);
  } else {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
  }
  return buf;
}
}  // namespace

std::string ClockText::Hud(float seconds) {
  const long long c = Units(seconds, 100);
  return Format(c / 6000, c / 100 % 60, "%02lld", c % 100);
}

std::string ClockText::Precise(float seconds) {
  const long long m = Units(seconds, 1000);
  return Format(m / 60000, m / 1000 % 60, "%03lld", m % 1000);
}

std::string ClockText::Short(float seconds) {
  const long long s = Units(seconds, 1);
  return Format(s / 60, s % 60);
}

std::string ClockText::Countdown(float length, float left, float raceTime, bool running) {
  constexpr float kGoSeconds = 1.0f;
  if (length <= 0.0f) return "";
  if (left > 0.0f) {
    // Three calls spread over the countdown, whatever its length.
    const int call = static_cast<int>(std::ceil(left / length * 3.0f));
    return std::to_string(std::clamp(call, 1, 3));
  }
  return running && raceTime < kGoSeconds ? "GO" : "";
}

}  // namespace game
