#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Lets content bind game operations to pointer down, up and click on any UI
// object without a class of its own (the race HUD's hold-to-restart control).
class PointerEventTrigger final : public Behaviour,
                                  public IPointerDownHandler,
                                  public IPointerUpHandler,
                                  public IPointerClickHandler {
  FLUME_COMPONENT(PointerEventTrigger)
 public:
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  UiEvent<> onPointerClick;

  void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(); }
};

}  // namespace engine
