#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Makes a character model on the garage stage blink while it is shown.
class CharacterDetails final : public engine::Behaviour {
  FLUME_COMPONENT(CharacterDetails)
 public:
  // Character Parts
  engine::Ref<engine::GameObject> Face;       // carries the face's blend shapes
  engine::Ref<engine::GameObject> EyeLashes;  // optional, its own blend shapes
  // The rider's stats
  float BlinkSpeed = 1.0f;
  // The eyes stay open for EyeCloseDelay, then closed for EyeOpenDelay.
  float EyeCloseDelay = 3.0f;
  float EyeOpenDelay = 0.15f;
  // Stats
  int EyesAtIndex = 0;  // non-zero: the face closes its eyes with blend shape 1
  float EyesOpendValue = 0.0f;
  float EyesClosedValue = 100.0f;

  void OnEnable() override;

  void SetEyesWeight(float weight);

 private:
  engine::Routine Blink();
};

}  // namespace game
