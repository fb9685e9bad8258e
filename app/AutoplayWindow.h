#pragma once

#include <optional>

#include "app/Autoplay.h"

namespace app {

// The autopilot's race in the game's window with its sound, at real speed as a player
// would see it, or (with --screenshot) in fixed steps with the frame --exit-after seconds
// in saved as a PNG. None, with a log line, when the window does not open.
std::optional<int> RunAutoplayInWindow(const Options& options, int scene, const RaceOn& race);

}  // namespace app
