#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// A short line of text over everything at the bottom of the screen, gone after a few
// seconds of real time (it also shows on the result screen, where game time stands still).
// A new notice replaces the one showing.
class ScreenNotice final : public engine::Behaviour {
  FLUME_COMPONENT(ScreenNotice)
 public:
  static inline engine::Ref<ScreenNotice> current;
  float seconds = 4.0f;
  std::string text;

  static ScreenNotice* Show(const std::string& text, float seconds = 4.0f);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Expire();
};

}  // namespace game
