#pragma once

#include <functional>
#include <optional>

namespace app {

struct Options;

// One frame of the loop the autopilot races on; false once its window closed.
using FrameStep = std::function<bool()>;
// Runs the chosen race on a frame loop and reports it; the exit code.
using RaceOn = std::function<int(const FrameStep& step)>;
// Shows an autopilot's race on `scene` in a window (the windowed build's): the exit
// code, or none when no window opened and the race is to be run headless.
using AutoplayWindow = std::optional<int> (*)(const Options& options, int scene,
                                              const RaceOn& race);

// A display to show the race on: an X or Wayland session, or SDL told to draw off screen.
bool HaveDisplay();

// Runs one race under the autopilot, prints the summary (and with --json a last line of
// JSON) and returns the exit code: 0 whatever the race's outcome, 1 for an internal error,
// 2 for a level the chosen set does not have. Without --headless and with a display the
// race is shown through `window` when there is one.
int RunAutoplay(const Options& options, AutoplayWindow window);

}  // namespace app
