#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Loading dots: shows one more dot every `timedealy` seconds, then starts over.
class ArrayCorutine final : public engine::Behaviour {
  FLUME_COMPONENT(ArrayCorutine)
 public:
  std::vector<engine::Ref<engine::GameObject>> DotsArray;
  float timedealy = 0.5f;
  int currentnum = 0;

  void Start() override;

 private:
  engine::Routine Dots();
};

}  // namespace game
