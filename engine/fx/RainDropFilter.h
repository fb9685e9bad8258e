#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Water drops running down the screen, on the camera. `Fade` (0..1) is how
// strongly they show; the race steps it when the vehicle goes through a jet.
class RainDropFilter final : public Behaviour {
  FLUME_COMPONENT(RainDropFilter)
 public:
  float Fade = 0.0f;
  int dropCount = 24;
  float dropSize = 1.0f;  // relative to the default drop
  float speed = 1.0f;     // how fast the drops run down

  // What the renderer draws: 0 when the filter is off, else Fade clamped to 0..1.
  float EffectiveFade() const;
};

}  // namespace engine
