#pragma once

#include <map>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button;
class Selectable;

// Turns pointer presses into UI events. The input backend (and tests) call the
// three entry points with screen pixels (origin lower-left, y up). A point hits the
// topmost graphic that catches pointers (active, enabled, raycast target, not under
// a canvas group that lets pointers through); what it hits covers everything
// below, even when it is a button that is not interactable. Pointer id -1 is the
// mouse, which keeps hovering after release; other ids are fingers.
class UiEventSystem final : public System {
 public:
  static UiEventSystem& Get() { return Engine::Get().GetSystem<UiEventSystem>(); }

  // Pixels a pressed pointer moves before it counts as a drag.
  float dragThreshold = 10.0f;

  void PointerDown(int pointerId, Vec2 screenPos);
  void PointerMove(int pointerId, Vec2 screenPos);
  void PointerUp(int pointerId, Vec2 screenPos);

  // The object of the topmost graphic that catches the pointer at a point, or null.
  GameObject* Raycast(Vec2 screenPos) const;
  // The interactable button a click at this point would press, or null.
  Button* ButtonAt(Vec2 screenPos) const;
  Selectable* SelectableAt(Vec2 screenPos) const;
  bool IsPointerOverUi(Vec2 screenPos) const { return Raycast(screenPos) != nullptr; }
  bool IsPointerDown(int pointerId) const;

  void OnSceneUnloaded() override { pointers_.clear(); }

 private:
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> hover;
    Ref<GameObject> dragTarget;
    bool down = false;
    bool eligibleForClick = false;
  };
  void UpdateHover(PointerState& st, GameObject* hit);
  void BeginDragIfMoved(PointerState& st);
  void Release(PointerState& st, GameObject* hit);

  std::map<int, PointerState> pointers_;
};

}  // namespace engine
