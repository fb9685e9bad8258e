#pragma once

namespace game {

// The flip input as a one-axis problem: the vehicle's pitch (nose-up positive,
// radians, counted on without wrapping) and its rate, driven by an input that
// gives at most `pitchAccel` of angular acceleration and at most `maxRate` of rate.
struct PitchPlanner {
  float pitchAccel = 8.0f;  // rad/s² at full input; the autopilot learns it in flight
  float maxRate = 7.0f;     // rad/s; the body's angular speed cap
  float step = 0.02f;       // the physics step the input acts on

  // The input (+1 noses up) that brings the pitch to `target` and holds it there:
  // full input towards it, then full input against the rate so it arrives at rest.
  float Steer(float pitch, float rate, float target) const;
  // Seconds the Steer law needs until the pitch rests within a few degrees of
  // `target`; infinity when that takes longer than `limit`.
  float SettleTime(float pitch, float rate, float target, float limit) const;
};

// How many whole turns the vehicle can still add before it lands, and which
// target pitch that means: the landing surface's pitch plus the turns. Turns
// count from the take-off pitch; `direction` +1 is a back flip (nose over the
// top backwards), -1 a front flip.
struct FlipPlan {
  int turns = 0;
  float target = 0.0f;
};
FlipPlan PlanFlips(const PitchPlanner& planner, float pitch, float rate, float takeoffPitch,
                   float surfacePitch, float secondsLeft, int direction, int maxTurns);

}  // namespace game
