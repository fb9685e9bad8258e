#pragma once

#include "engine/core/GameObject.h"

namespace content {

// A trigger volume across the channel from z0 to z1 (local to `parent`), from `y` up
// `height` units: while the player's vehicle is inside, the race camera's animator
// holds the bool `shot` ("ThirdCam" on long straights, "farpos" over big drops,
// "Water" along jets), and the rig picks that shot.
engine::GameObject* CameraShotVolume(engine::Transform* parent, const char* shot, float z0,
                                     float z1, float y, float height = 8.0f);

}  // namespace content
