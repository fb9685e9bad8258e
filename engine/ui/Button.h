#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A pressable widget: a click (pointer down and up on it) calls `onClick`, to which
// content binds the game's operations.
class Button final : public Selectable, public IPointerClickHandler {
  FLUME_COMPONENT(Button)
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // A click from code (keyboard, controller, autopilot); ignored when not interactable.
  bool Press();
};

}  // namespace engine
