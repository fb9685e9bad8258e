#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Lets start-up components open and close a panel without knowing how it animates:
// each PlayAnim toggles the open/close animation on the same object.
class PlayUIAnim final : public engine::Behaviour {
  FLUME_COMPONENT(PlayUIAnim)
 public:
  void PlayAnim();
};

}  // namespace game
