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
};

}  // namespace game
