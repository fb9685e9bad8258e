#pragma once

#include <string>

namespace game {

// The race clock renderings. Each is built from the time rounded to the precision
// it shows, so a clock never reads 60 seconds: 59.996 s is 01:00:00 on the HUD.
struct ClockText {
  // MM:SS:CC, hundredths (the HUD and the challenge briefing).
  static std::string Hud(float seconds);
  // MM:SS:MMM, thousandths (the pause panel and the result panel).
  static std::string Precise(float seconds);
  // MM:SS, whole seconds (the screenshot panel).
  static std::string Short(float seconds);
  // The start countdown's call: "3", "2", "1" over a countdown of `length` seconds with
  // `left` to go, then "GO" for the first second of the race; "" otherwise.
  static std::string Countdown(float length, float left, float raceTime, bool running);
};

}  // namespace game
