#include "game/race_ui/ClockText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {
// Whole units of 1/perSecond in the time, rounded; times below zero read as zero.
long long Units(float seconds, int perSecond) {
  if (!(seconds > 0.0f)) return 0;
  return std::llround(static_cast<double>(seconds) * perSecond);
}

// What "%0<width>lld" writes, without printf's parsing: the HUD's clock is made every frame.
// Writes at `out` and returns the end; 24 characters are always enough.
char* AppendPadded(char* out, long long value, int width) {
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0ull - magnitude;
    --width;
  }
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  for (int i = n; i < width; ++i) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

// minutes:seconds, then the fraction in `fractionDigits` digits when there are any; made
// in place and copied into the string once.
std::string Format(long long minutes, long long secs, int fractionDigits = 0,
                   long long fraction = 0) {
  char text[80];
  char* end = AppendPadded(text, minutes, 2);
  *end++ = ':';
  end = AppendPadded(end, secs, 2);
  if (fractionDigits > 0) {
    *end++ = ':';
    end = AppendPadded(end, fraction, fractionDigits);
  }
  return std::string(text, end);
}
}  // namespace

std::string ClockText::Hud(float seconds) {
  const long long c = Units(seconds, 100);
  return Format(c / 6000, c / 100 % 60, 2, c % 100);
}

std::string ClockText::Precise(float seconds) {
  const long long m = Units(seconds, 1000);
  return Format(m / 60000, m / 1000 % 60, 3, m % 1000);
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
