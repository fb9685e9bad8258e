#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Rotates the loading panel's tips every three seconds, in order or at random;
// it keeps turning while the game's time stands still.
class hintLoading final : public engine::Behaviour {
  FLUME_COMPONENT(hintLoading)
 public:
  std::vector<std::string> hints;
  engine::Ref<engine::GameObject> hint_text;
  int hintsIndex = 0;
  bool isLinear = false;
  // Set on a loading panel's tips: each time the panel comes on a tip shows at once
  // and the tips start turning.
  bool rotateWhenShown = false;

  engine::Routine ShowHints();
  void OnEnable() override;
};

}  // namespace game
