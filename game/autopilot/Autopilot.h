#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "game/autopilot/LandingForecast.h"
#include "game/autopilot/PitchPlanner.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class PlayerMove;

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
  // The last look for force zones around the vehicle, for the same reason. The world's
  // query state is asked every frame all the same: it brings the world up to date.
  struct OverlapMemo {
    bool valid = false;
    engine::Vec3 position{0.0f};
    std::uint64_t world = 0;
    std::vector<engine::Collider*> found;
  };
  OverlapMemo overlap_;
  const std::vector<engine::Collider*>& ZonesAround(const engine::Vec3& position);
  LandingForecast Forecast(const engine::Vec3& position, const engine::Vec3& velocity);
  bool briefingTapped_ = false;
  bool wasInAir_ = false;
  bool havePitch_ = false;
  bool turnKnown_ = false;
  engine::Quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
  float turnPitch_ = 0.0f;  // PitchOf the forward of turn_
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
  std::vector<const void*> insideZones_;
  int flipsAttempted_ = 0;
  const void* vehicle_ = nullptr;
};

}  // namespace game
