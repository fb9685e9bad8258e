#include "game/autopilot/MotoAutopilot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/Motorcycle_Controller.h"

namespace game {

using engine::Input;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 6.28318531f;
// Full lean in the air turns the bike about this fast (rad/s²), and no faster than the cap.
constexpr float kAirPitchAccel = 40.0f;
constexpr float kAirMaxRate = 8.5f;
// A steering demand below this share is no lean at all: the buttons are on or off.
constexpr float kLeanDeadband = 0.25f;

}  // namespace

float MotoAutopilot::PitchOf(const Vec3& right) { return std::atan2(right.y, right.x); }

LandingForecast MotoAutopilot::ForecastLanding(const Vec3& position, const Vec3& velocity,
                                               float clearance) {
  // The park's ramps are trigger-free solids seen side on: forward is +X.
  const LandingLook look{engine::QueryTriggerInteraction::Collide, 0};
  return game::ForecastLanding(position, velocity, engine::Physics::gravity(), clearance,
                               AutopilotCourseMask(), 4.0f, look);
}

void MotoAutopilot::Release() {
  for (const char* b : {"Accelerate", "Brake", "Reverse", "Left", "Right"})
    Input::SetButton(b, false);
}

void MotoAutopilot::Hold(bool accelerate, float lean) {
  Input::SetButton("Accelerate", accelerate);
  Input::SetButton("Brake", false);
  Input::SetButton("Reverse", false);
  Input::SetButton("Left", lean > kLeanDeadband);
  Input::SetButton("Right", lean < -kLeanDeadband);
}

void MotoAutopilot::TrackPitch(const Motorcycle_Controller& bike) {
  const float raw = PitchOf(bike.body->transform()->right());
  if (!havePitch_ || bike_ != &bike) {
    pitch_ = raw;
    havePitch_ = true;
    bike_ = &bike;
  } else {
    pitch_ += WrapAngle(raw - rawPitch_);
  }
  rawPitch_ = raw;
}

void MotoAutopilot::Drive() {
  auto* bike = engine::FindObjectOfType<Motorcycle_Controller>();
  if (!bike || !bike->body || Motorcycle_Controller::crashed || bike->isFinshed) {
    Release();
    return;
  }
  TrackPitch(*bike);
  const bool airborne = bike->inAir && bike->inAirFrontWheel;
  if (!airborne) {
    wasInAir_ = false;
    flipping_ = false;
    // Level out of a wheelie or a stoppie; otherwise just ride.
    const float level = WrapAngle(pitch_);
    float lean = 0.0f;
    if (level > settings.groundPitchLimit) lean = -1.0f;
    if (level < -settings.groundPitchLimit) lean = 1.0f;
    Hold(true, lean);
    return;
  }
  if (!wasInAir_) {
    wasInAir_ = true;
    takeoffPitch_ = pitch_;
    ++jumps_;
    const engine::Rigidbody* b = bike->body.get();
    const LandingForecast land =
        ForecastLanding(b->worldCenterOfMass(), b->velocity(), settings.clearance);
    flipJump_ = land.seconds >= settings.minFlipAirtime;
    // Turn the way the bike already turns as it leaves the ramp, when that is quicker.
    planner_.pitchAccel = kAirPitchAccel;
    planner_.maxRate = kAirMaxRate;
    const float rate = b->angularVelocity().z;
    const float level =
        land.surfacePitch + kTwoPi * std::round((pitch_ - land.surfacePitch) / kTwoPi);
    const float back = planner_.SettleTime(pitch_, rate, level + kTwoPi, 3.0f);
    const float front = planner_.SettleTime(pitch_, rate, level - kTwoPi, 3.0f);
    direction_ = front < back ? -1 : 1;
  }
  const float in = AirInput(*bike);
  Hold(true, in);
}

float MotoAutopilot::AirInput(const Motorcycle_Controller& bike) {
  engine::Rigidbody* body = bike.body.get();
  const LandingForecast land =
      ForecastLanding(body->worldCenterOfMass(), body->velocity(), settings.clearance);
  const float rate = body->angularVelocity().z;
  planner_.pitchAccel = kAirPitchAccel;
  planner_.maxRate = kAirMaxRate;
  if (!land.found) return planner_.Steer(pitch_, rate, takeoffPitch_);
  const float left = land.seconds - settings.landingMargin;
  const int turns = settings.flips && flipJump_ ? 1 : 0;
  const FlipPlan plan =
      PlanFlips(planner_, pitch_, rate, takeoffPitch_, land.surfacePitch, left, direction_, turns);
  if (plan.turns > 0 && !flipping_) {
    flipping_ = true;
    ++flipsAttempted_;
  }
  return planner_.Steer(pitch_, rate, plan.target);
}

}  // namespace game
