#pragma once

namespace app {

struct Options;

// Runs one race headless under the autopilot, prints the summary (and with
// --json a last line of JSON) and returns the exit code: 0 whatever the race's
// outcome, 1 for an internal error, 2 for a level the chosen set does not have.
int RunAutoplay(const Options& options);

}  // namespace app
