#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// One pointer (mouse button or finger) as the UI event system reports it.
// Positions are screen pixels, origin lower-left, y up.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};
  Vec2 pressPosition{0.0f};
  Vec2 delta{0.0f};
  Ref<GameObject> pointerPress;  // the object that took the press
  bool dragging = false;
};

// Behaviours implement these to hear a pointer on their object (or a child of it
// that catches pointers). Pointer-up goes to the object that took the pointer-down,
// wherever the pointer is released; a click is down and up on the same object.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// A drag starts once a pressed pointer moves past the event system's threshold; the
// press then no longer counts as a click on another object.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& /*e*/) {}
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData& /*e*/) {}
};

// The nearest active and enabled behaviour on `obj` or above it that implements
// the handler interface H, or null.
template <class H>
H* FindPointerHandler(GameObject* obj) {
  for (GameObject* g = obj; g; g = g->Parent()) {
    for (const auto& c : g->components()) {
      auto* h = dynamic_cast<H*>(c.get());
      if (!h) continue;
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && !b->IsActiveAndEnabled()) continue;
      return h;
    }
  }
  return nullptr;
}

}  // namespace engine
