#pragma once

#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace game {

// Where a body in free flight comes down on the course, found by following its
// arc and looking straight down from each point of it.
struct LandingForecast {
  bool found = false;
  float seconds = std::numeric_limits<float>::infinity();  // until touch-down
  float surfacePitch = 0.0f;  // radians, nose-up positive, of the surface there
  bool deadly = false;        // the arc ends on a kill floor: the jump falls short
  engine::Vec3 point{0.0f};
};

// How the arc looks down: whether trigger volumes count as ground, and which world
// axis is forward for the surface's pitch (2 = +Z for the water course, 0 = +X for
// the stunt park, whose riders go sideways across the screen).
struct LandingLook {
  engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::Ignore;
  int forwardAxis = 2;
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
                                float horizon = 4.0f, const LandingLook& look = {});

}  // namespace game
