#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Marks the button the keyboard and controller focus starts on when its screen
// shows (PLAY, SELECT, the next level to play).
class MenuFocusStart final : public engine::Behaviour {
  FLUME_COMPONENT(MenuFocusStart)
 public:
  // Higher wins when several marked buttons show at once.
  int priority = 0;
};

}  // namespace game
