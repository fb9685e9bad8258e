#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Tints of a selectable's target graphic in each state.
struct ColorBlock {
  Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of widgets the pointer operates (buttons, sliders). Keeps the hover and
// press state the renderer tints by; `interactable` false (on it or through a
// canvas group) makes it refuse the pointer but still cover what lies under it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // tinted by state; the object's own graphic when unset

  // Interactable here, through every canvas group above, and active.
  bool IsInteractable() const;
  SelectionState state() const;
  Vec4 CurrentTint() const;
  Graphic* TargetGraphic() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnDisable() override;

 protected:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace engine
