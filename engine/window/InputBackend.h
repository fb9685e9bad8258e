#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Transform.h"

namespace engine {

class PlatformLoop;

// Turns SDL's events into the game's input: keys and the back key into Input,
// the mouse and fingers into UI pointers and Input touches (with y flipped, since the
// game's screen origin is the lower-left corner), game controllers into axes and
// buttons, the accelerometer into Input::acceleration. Attach hooks it into the
// platform loop and opens the devices; HandleEvent takes one raw event (tests feed
// synthetic ones).
class InputBackend {
 public:
  // The Input touch and UI pointer id the mouse uses.
  static constexpr int kMousePointer = -1;
  // Stick and trigger travel below this is ignored (worn sticks rest off centre).
  static constexpr float kDeadZone = 0.15f;

  InputBackend();
  ~InputBackend();
  InputBackend(const InputBackend&) = delete;
  InputBackend& operator=(const InputBackend&) = delete;

  // Starts SDL's controller and sensor subsystems, opens what is plugged in and
  // receives the loop's events until this backend is destroyed.
  void Attach(PlatformLoop& loop);
  // `sdlEvent` points at an SDL_Event.
  void HandleEvent(const void* sdlEvent);

  int openControllers() const;
  bool accelerometerOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
