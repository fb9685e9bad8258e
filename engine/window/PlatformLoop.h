#pragma once

#include <functional>
#include <vector>

namespace engine {

class Window;

// The windowed frame loop: pumps SDL events, measures real frame time, runs one
// engine frame and shows it. Other backends (input, audio, UI) see every raw SDL
// event through AddEventHandler without this header naming SDL.
class PlatformLoop {
 public:
  // `sdlEvent` points at an SDL_Event for the duration of the call.
  using EventHandler = std::function<void(const void* sdlEvent)>;
  using FrameHook = std::function<void()>;

  explicit PlatformLoop(Window& window);

  // Returns an id for RemoveEventHandler. Handlers run in the order they were added,
  // before the engine frame that follows the event.
  int AddEventHandler(EventHandler handler);
  void RemoveEventHandler(int id);
  // Runs after the engine frame has drawn and before it is shown (screen capture).
  int AddBeforePresent(FrameHook hook);
  void RemoveBeforePresent(int id);

  // Feeds this game-time step to the engine instead of the measured one (screenshots).
  // 0 goes back to real time.
  void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
  // Waits for the GPU after each frame, so frame times include all of its work.
  void SetSyncEachFrame(bool on) { syncEachFrame_ = on; }
  // Sleeps out the rest of the frame when Time::targetFrameRate() is set (on by default).
  void SetPacing(bool on) { pacing_ = on; }

  // One frame. False once the window was closed, SDL_QUIT arrived or
  // Application::Quit() was called; the frame is then not run.
  bool Step();
  // Steps until the loop ends.
  void Run();
  bool running() const { return running_; }
  // Real time the last Step spent on events, the engine frame and presenting (no pacing).
  double lastWorkMilliseconds() const { return lastWorkMs_; }

 private:
  void PumpEvents();
  void ApplySwapInterval();
  void Pace(double frameStart);

  Window& window_;
  template <class F>
  struct Entry {
    int id;
    F fn;
  };
  std::vector<Entry<EventHandler>> handlers_;
  std::vector<Entry<FrameHook>> beforePresent_;
  int nextId_ = 1;
  bool running_ = true;
  float fixedFrameTime_ = 0.0f;
  bool syncEachFrame_ = false;
  bool pacing_ = true;
  int appliedTargetRate_ = -2;  // the target frame rate the swap interval was set for; none yet
  double lastFrameStart_ = -1.0;
  double lastWorkMs_ = 0.0;
};

}  // namespace engine
