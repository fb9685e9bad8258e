#pragma once

namespace app {

struct Options;

// `flume --replay PATH`: opens the ghost file's course in the window and plays the
// recorded run on it. A file that cannot be played exits 2 with a message.
int RunReplay(const Options& options);

}  // namespace app
