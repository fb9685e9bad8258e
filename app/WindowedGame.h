#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class DesktopPlatform;
class InputBackend;
class PlatformLoop;
class Window;
}  // namespace engine

namespace app {

// The game in its window: the window with its GL context, the frame loop, the input
// backend hooked into the loop, the scene renderer and the UI pass drawn over it.
class WindowedGame {
 public:
  // Opens the window and sets everything up; null with a reason on failure.
  static std::unique_ptr<WindowedGame> Open(const Options& options, std::string& error);
  // Drops the engine's systems while the GL context still exists, then closes the window.
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  engine::Window& window() { return *window_; }
  engine::PlatformLoop& loop() { return *loop_; }
  engine::InputBackend& input() { return *input_; }
  engine::DesktopPlatform& platform() { return *platform_; }

 private:
  WindowedGame() = default;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::PlatformLoop> loop_;
  std::unique_ptr<engine::InputBackend> input_;
  std::unique_ptr<engine::DesktopPlatform> platform_;
};

// Opens the window on the scene the options name and runs the game in it (plain play,
// a timed run, a screenshot or a frame-time benchmark). Returns the exit code.
int RunWindowed(const Options& options, int scene);

// Steps the loop `frames` times (calling beforeEachStep first each time, when given), saves
// the last frame drawn as a PNG at path and says so; 1 when the window closed first or the
// file could not be written.
int StepAndSaveFrame(engine::PlatformLoop& loop, engine::Window& window, int frames,
                     const std::string& path, const std::function<void()>& beforeEachStep = {});

}  // namespace app
