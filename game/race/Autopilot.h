#pragma once

#include <cstdint>
#include <limits>
#include <set>

#include "engine/core/Transform.h"

namespace game {

class PlayerMove;

// Where a body in free flight comes down on the course, found by following its
// arc and looking straight down from each point of it.
struct LandingForecast {
  bool found = false;
  float seconds = std::numeric_limits<float>::infinity();  // until touch-down
  float surfacePitch = 0.0f;  // radians, nose-up positive, of the surface there
  bool deadly = false;        // the arc ends on a kill floor: the jump falls short
  engine::Vec3 point{0.0f};
};

// The course as the autopilots see it: everything solid that is not the vehicle,
// its rider or a marker volume.
int AutopilotCourseMask();
// An angle brought into (-pi, pi].
float WrapAngle(float radians);

// `clearance` is the height above the surface at which the body counts as down;
// `horizon` the longest flight looked at, in seconds.
LandingForecast ForecastLanding(const engine::Vec3& position, const engine::Vec3& velocity,
                                const engine::Vec3& gravity, float clearance, int layerMask,
                                float horizon = 4.0f);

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

// Drives the player's vehicle through the same controls a player has: the
// "Vertical" axis (throttle, brake) and the "Horizontal" axis (flip input), and a
// tap on the challenge briefing's start button. It never moves the vehicle.
class Autopilot {
 public:
  struct Settings {
    bool flips = true;
    int maxTurnsPerJump = 1;
    // Seconds kept free before touch-down: the vehicle must be level by then.
    float landingMargin = 0.25f;
    // Jumps shorter than this are only levelled, never flipped.
    float minFlipAirtime = 0.8f;
    float clearance = 0.35f;
    // Above this speed (world units/s) on the ground the throttle is let go.
    float maxGroundSpeed = 1000.0f;
  };
  Settings settings;

  // Looks at the race and sets the controls for the next frame. Call once per frame.
  void Drive();
  // Lets go of both axes.
  static void Release();

  int jumps() const { return jumps_; }
  // Slides ridden to their end and handed back alive; water force zones passed through.
  int slides() const { return slides_; }
  int zones() const { return zones_; }
  int flipsAttempted() const { return flipsAttempted_; }
  const PitchPlanner& planner() const { return planner_; }

  // The nose-up pitch of a forward direction, in (-pi, pi].
  static float PitchOf(const engine::Vec3& forward);

 private:
  void TapBriefingStart();
  void DriveGround(PlayerMove& p);
  void DriveSlide(PlayerMove& p);
  void CountSlidesAndZones(PlayerMove& p);
  void DriveAir(PlayerMove& p);
  void TrackPitch(PlayerMove& p);
  void LearnPitchAccel(float rate, double now);
  int FlipDirection() const;

  PitchPlanner planner_;
  // The last landing forecast and what it was made from: frames between two physics
  // steps ask the same question of the same world.
  struct ForecastMemo {
    bool valid = false;
    engine::Vec3 position{0.0f}, velocity{0.0f}, gravity{0.0f};
    float clearance = 0.0f;
    int mask = 0;
    std::uint64_t world = 0;
    LandingForecast answer;
  };
  ForecastMemo forecast_;
  LandingForecast Forecast(const engine::Vec3& position, const engine::Vec3& velocity);
  bool briefingTapped_ = false;
  bool wasInAir_ = false;
  bool havePitch_ = false;
  float rawPitch_ = 0.0f;
  float pitch_ = 0.0f;  // unwrapped
  float takeoffPitch_ = 0.0f;
  int direction_ = 1;
  int plannedTurns_ = 0;
  float lastInput_ = 0.0f;
  float lastRate_ = 0.0f;
  float learnSign_ = 0.0f;
  double lastRateTime_ = -1.0;
  float stuckSeconds_ = 0.0f;
  float reverseSeconds_ = 0.0f;
  int jumps_ = 0;
  int slides_ = 0;
  int zones_ = 0;
  bool wasOnSlide_ = false;
  bool switchedOnSlide_ = false;
  std::set<const void*> insideZones_;
  int flipsAttempted_ = 0;
  const void* vehicle_ = nullptr;
};

}  // namespace game
