#pragma once

#include "engine/core/GameObject.h"

namespace content {

// The wheels' radius; the template's root sits where they touch the ground.
inline constexpr float kMotoWheelRadius = 0.36f;

// The stunt motorcycle, ridden along +X in the side view: the root tagged
// "Player" with the controller, pedals and flip sound; the body, two forks and
// two wheels as bodies on joints; the rider's hips on a configurable joint with
// hand and foot hinges; the stunt rider of the equipped character with its
// ragdoll and the creature that fetches it; camera targets, sprays and sounds.
engine::GameObject* BuildMotoTemplate();

}  // namespace content
