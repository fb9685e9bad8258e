#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// The garage's vehicle carousel: the browsed vehicle slides onto the selected
// spot while the previous one slides off to the side it came from.
class ScrollerScript final : public engine::Behaviour {
  FLUME_COMPONENT(ScrollerScript)
 public:
  engine::Ref<engine::Transform> BackWardPosiotion;
  engine::Ref<engine::Transform> SelectedPosition;
  engine::Ref<engine::Transform> ForwardPosition;
  std::vector<engine::Ref<engine::GameObject>> Tubes;
  float MoveDuration = 0.5f;

  // Tube indices are 0-based; equal indices or ones outside Tubes move nothing.
  void ScrollTubes(int PreviousTube, int NextTube);
};

}  // namespace game
