#pragma once

namespace game {

// The settings' "Invert up/down": -1 turns the vehicle's vertical axis over (up reverses,
// down accelerates) on the keyboard, the touch buttons and the stick alike; 1 leaves it.
// The stored value is read afresh; anything but -1 reads as 1.
int VerticalAxisMultiplier();

// The vehicle's vertical axis as the rider set it up.
float VehicleVerticalAxis();
float VehicleVerticalAxisRaw();

}  // namespace game
