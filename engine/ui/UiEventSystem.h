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
// mouse, which keeps hovering after release; other ids are fingers. A handler that
// loads a scene gets the load at the end of the next frame.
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

  // A load cannot happen while a handler runs (the engine defers it), but should one
  // come from there anyway, the pointer being dispatched stays valid until it returns.
  void OnSceneUnloaded() override;

 private:
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> hover;
    Ref<GameObject> dragTarget;
    bool down = false;
    bool eligibleForClick = false;
  };
  void PressAt(int pointerId, Vec2 p);
  void MoveTo(int pointerId, Vec2 p);
  void LiftAt(int pointerId, Vec2 p);
  void UpdateHover(PointerState& st, GameObject* hit);
  void BeginDragIfMoved(PointerState& st);
  void Release(PointerState& st, GameObject* hit);

  // Runs one entry point's work with scene loads deferred and the pointer table kept.
  template <class Work>
  void Dispatch(Work work);

  std::map<int, PointerState> pointers_;
  int dispatching_ = 0;
  bool clearWhenDone_ = false;
};

}  // namespace engine
