#pragma once

#include <functional>

namespace engine {

// Work handed back to the game's main thread by other threads (a service's completion
// callback). Post may be called from any thread; what was posted runs on the main
// thread at the start of the next frame, before input, in the order it was posted.
class MainThread {
 public:
  static void Post(std::function<void()> work);
  // Makes sure the current engine runs posted work each frame. Call on the main thread
  // before handing work to another thread.
  static void Attach();
  // Runs what is waiting now (the engine calls this; tests may too). Main thread only.
  static void RunPending();
  static bool HasPending();
};

}  // namespace engine
