#include "game/autopilot/PitchPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kTwoPi = 6.28318531f;
// Arrived: within about five degrees and nearly at rest.
constexpr float kSettledAngle = 0.09f;
constexpr float kSettledRate = 0.6f;
// The share of the learnt pitch acceleration the plans count on.
constexpr float kAccelShare = 0.8f;
// Rate wanted per radian still to go, near the target.
constexpr float kNearGain = 5.0f;

}  // namespace

float PitchPlanner::Steer(float pitch, float rate, float target) const {
  const float a = std::max(0.1f, pitchAccel * kAccelShare);
  const float e = target - pitch;
  // The fastest rate from which full counter-input still stops at the target;
  // close by, a gentler one, so the nose does not buzz about the target.
  float wanted =
      std::min({std::sqrt(2.0f * a * std::fabs(e)), kNearGain * std::fabs(e), maxRate * 0.95f});
  if (e < 0.0f) wanted = -wanted;
  // Close the rate gap within a few physics steps.
  const float u = (wanted - rate) / (a * step * 3.0f);
  return std::clamp(u, -1.0f, 1.0f);
}

float PitchPlanner::SettleTime(float pitch, float rate, float target, float limit) const {
  float t = 0.0f;
  while (t <= limit) {
    if (std::fabs(target - pitch) < kSettledAngle && std::fabs(rate) < kSettledRate) return t;
    rate = std::clamp(rate + Steer(pitch, rate, target) * pitchAccel * kAccelShare * step, -maxRate,
                      maxRate);
    pitch += rate * step;
    t += step;
  }
  return std::numeric_limits<float>::infinity();
}

FlipPlan PlanFlips(const PitchPlanner& planner, float pitch, float rate, float takeoffPitch,
                   float surfacePitch, float secondsLeft, int direction, int maxTurns) {
  // The landing attitude in the same turn as the take-off.
  const float base = surfacePitch + kTwoPi * std::round((takeoffPitch - surfacePitch) / kTwoPi);
  const float dir = direction >= 0 ? 1.0f : -1.0f;
  for (int k = maxTurns; k >= 0; --k) {
    const float target = base + dir * kTwoPi * static_cast<float>(k);
    if (planner.SettleTime(pitch, rate, target, secondsLeft) <= secondsLeft) return {k, target};
  }
  // Nothing fits: land in whichever upright attitude is closest.
  const float nearest = base + kTwoPi * std::round((pitch - base) / kTwoPi);
  const int turns = static_cast<int>(std::lround(std::fabs(nearest - base) / kTwoPi));
  return {turns, nearest};
}

}  // namespace game
