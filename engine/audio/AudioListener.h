#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Where the player's ears are (usually on the main camera), and the game's
// master volume and pause switch.
class AudioListener final : public Behaviour {
  FLUME_COMPONENT(AudioListener)
 public:
  // Master volume, 0..1, multiplies every source.
  static float volume();
  static void SetVolume(float v);
  // Pauses every source except those that ignore the listener's pause.
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
