#pragma once

#include "app/Options.h"

namespace engine {
class Window;
struct WindowOptions;
}  // namespace engine

namespace app {

// The window opens where, how big and in the mode the player left it last time;
// --width, --height and --fullscreen win for their run.
void RestoreWindowOptions(const Options& options, engine::WindowOptions& out);
// Remembers the window for the next start. What the command line set for this run
// (its size, full screen) is not stored.
void RememberWindow(const Options& options, const engine::Window& window);

}  // namespace app
