#pragma once

#include "engine/core/GameObject.h"
#include "game/rider/IK_Snap_new.h"

namespace content {

// Where the vehicle's root sits above the water when it rests there: the hull's
// half height. The ground ray starts inside the hull and reaches below it.
inline constexpr float kVehicleRideHeight = 0.15f;
// How far above the vehicle's root the flip detector rides.
inline constexpr float kFlipDetectorRadius = 2.5f;

// Where a rider of that type sits, local to a vehicle's root: the bodies' seat anchors
// ("PlayerTransform", "PlayerTransformFemale"); a kid, who has no anchors on the bodies,
// sits a little further forward on the same seat.
engine::Vec3 RiderSeat(game::characterType type);

// The player's vehicle: the root tagged "Player" on the vehicle layer with its
// body, hull, motion and set-up components, slide follower, camera target,
// sprays and sounds; every rider model of the economy's roster and every
// vehicle body, all switched off until the set-up picks one of each; the body
// sensor and the flip detector. Its ragdoll templates are built alongside.
engine::GameObject* BuildVehicleTemplate();

// The looks of vehicle body `index` (the race's bodies, in economy order) without
// anything that drives them: for the garage's stage.
engine::GameObject* BuildVehicleModel(engine::Transform* parent, int index);

// The flip detector's frame: the object tagged "Stunts" with its four boxes
// (back-flip start, top, front-flip start, bottom), which the race controller
// keeps at the vehicle's position.
engine::GameObject* BuildStuntFrame(const engine::Vec3& at);

}  // namespace content
