#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

// Types its story into a text one character at a time (0.03 s of real time each),
// starting over each time it becomes active; an inactive one shows nothing.
class AutoType final : public engine::Behaviour {
  FLUME_COMPONENT(AutoType)
 public:
  engine::Ref<engine::Text> txt;
  std::string story;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine PlayText();
};

}  // namespace game
