#pragma once

#include <cstdint>

namespace engine {

// The game clock. Frame time is fed by whoever runs the frame loop (the window's
// real clock, or a fixed step in tests and headless runs).
class Time {
 public:
  // Scaled frame time; inside FixedUpdate and physics it is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  // Game time since start (stops while the time scale is 0).
  static double time();
  // Unscaled time since start, as fed by the frame loop.
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static std::uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Longest scaled frame time that fixed steps catch up on in one frame.
  static float maximumDeltaTime();
};

}  // namespace engine
