#pragma once

#include "app/Autoplay.h"
#include "app/StartChecks.h"

namespace app {

struct Options;

// What opens the window or the sound card, handed to Main by the windowed build
// (flume-window). The light executable (flume) has none of it: headless runs and the
// tools then load no SDL, GL, font or sound library, and a run that shows a window is
// handed over whole to flume-window, which sits next to it.
struct DeviceRuns {
  int (*windowed)(const Options& options, int scene) = nullptr;
  int (*replay)(const Options& options) = nullptr;
  AutoplayWindow autoplay = nullptr;
  ErrorBox errorBox = nullptr;
};

// Whether a run with these options shows a window.
bool WantsDevices(const Options& options);

// The game's main(): `devices` is null in the light executable.
int Main(int argc, char** argv, const DeviceRuns* devices);

}  // namespace app
