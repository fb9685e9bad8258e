#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A burst of coins on screen: each time its object is shown, every child flies out
// from the centre and fades, in real time, then the object hides itself again.
class CoinBurst final : public engine::Behaviour {
  FLUME_COMPONENT(CoinBurst)
 public:
  float spread = 260.0f;  // canvas units the coins fly
  float duration = 1.2f;  // seconds of real time

  void OnEnable() override;

 private:
  engine::Routine HideLater();
};

}  // namespace game
