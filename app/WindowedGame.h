#pragma once

#include "app/Options.h"

namespace app {

// Opens the window on the scene the options name and runs the game in it (plain play,
// a timed run, a screenshot or a frame-time benchmark). Returns the exit code.
int RunWindowed(const Options& options, int scene);

}  // namespace app
