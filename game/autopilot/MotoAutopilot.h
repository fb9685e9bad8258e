#pragma once

#include "engine/core/Transform.h"
#include "game/autopilot/LandingForecast.h"
#include "game/autopilot/PitchPlanner.h"

namespace game {

class Motorcycle_Controller;

// Rides the motorcycle through the buttons a player holds ("Accelerate", "Left",
// "Right"): full throttle, a back flip in the air when the jump leaves the time
// for one, and level for every touch-down. It never moves the motorcycle itself.
class MotoAutopilot {
 public:
  struct Settings {
    bool flips = true;
    // Seconds kept free before touch-down: the bike must be level by then.
    float landingMargin = 0.15f;
    // Jumps shorter than this are only levelled, never flipped.
    float minFlipAirtime = 0.75f;
    // The body's height above the road when both wheels stand on it.
    float clearance = 0.9f;
    // On the ground, a wheelie or a stoppie past this (radians) is leaned out of.
    float groundPitchLimit = 0.3f;
  };
  Settings settings;

  // Looks at the motorcycle and sets the buttons for the next frame. Call once per frame.
  void Drive();
  // Lets go of every button it holds.
  static void Release();

  // The nose-up roll of a body whose forward is its +X axis, in (-pi, pi].
  static float PitchOf(const engine::Vec3& right);
  // Where and when a body in free flight comes down on the park, and the slope there.
  static LandingForecast ForecastLanding(const engine::Vec3& position, const engine::Vec3& velocity,
                                         float clearance);

  int jumps() const { return jumps_; }
  int flipsAttempted() const { return flipsAttempted_; }

 private:
  void Hold(bool accelerate, float lean);
  void TrackPitch(const Motorcycle_Controller& bike);
  float AirInput(const Motorcycle_Controller& bike);

  PitchPlanner planner_;
  bool wasInAir_ = false;
  bool havePitch_ = false;
  float rawPitch_ = 0.0f;
  float pitch_ = 0.0f;  // unwrapped
  float takeoffPitch_ = 0.0f;
  bool flipping_ = false;
  int direction_ = 1;      // +1 back flip, -1 front flip
  bool flipJump_ = false;  // the jump, seen at take-off, leaves time for a flip
  int jumps_ = 0;
  int flipsAttempted_ = 0;
  const void* bike_ = nullptr;
};

}  // namespace game
