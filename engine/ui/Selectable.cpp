/*
 * Works out a widget's state and tint on demand from two pointer flags and its interactability, so
 * a change to `interactable` or to a canvas group shows at the next query without any
 * notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroupStateFor(gameObject()).interactable;
}

SelectionState Selectable::state() const {
  // Checked first, so a widget made non-interactable in mid-press reads as Disabled although
  // `pressed_` is still set; in the same way a press outranks a hover.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Vec4 Selectable::CurrentTint() const {
  switch (state()) {
    case SelectionState::Highlighted:
      return colors.highlightedColor;
    case SelectionState::Pressed:
      return colors.pressedColor;
    case SelectionState::Disabled:
      return colors.disabledColor;
    case SelectionState::Normal:
      break;
  }
  return colors.normalColor;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

// Drops both flags so that a widget enabled again does not come back showing an old press or
// hover.
void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
}

}  // namespace engine
