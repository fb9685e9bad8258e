/*
 * Turns raw pointer positions into enter, exit, down, up, click and drag calls on UI objects. The
 * three entry points run their work through Dispatch, which keeps the pointer table intact while
 * handlers run. A press records its press and drag targets in that pointer's state, and later drag
 * and up calls go to those recorded objects, while hover follows a fresh raycast. Handlers are
 * looked up again from the stored objects before each later call instead of being kept as pointers
 * between events.
 */
#include "engine/ui/UiEventSystem.h"

#include <glm/geometric.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

template <class H>
GameObject* HandlerObject(H* h) {
  // Casts across from the handler interface to the component that implements it. A null handler
  // casts to null, so the result of a failed lookup can be passed straight in.
  auto* c = dynamic_cast<Component*>(h);
  return c ? c->gameObject() : nullptr;
}

// The handler of type H on this very object (pointer-up and drag events go to the
// object that took the press, not to whatever is under the pointer now).
template <class H>
H* HandlerOn(GameObject* obj) {
  if (!obj) return nullptr;
  H* h = FindPointerHandler<H>(obj);
  return h && HandlerObject(h) == obj ? h : nullptr;
}

}  // namespace

namespace {

// The draw list's walk run backwards (later siblings, then children, before the
// object's own graphics), stopping at the first graphic that takes the pointer: the
// same answer as searching the whole list front to back, without building it.
GameObject* TopmostAt(GameObject* obj, bool isRoot, Vec2 p) {
  if (!obj->ActiveInHierarchy()) return nullptr;
  if (!isRoot) {
    auto* nested = obj->GetComponent<Canvas>();
    if (nested && !nested->IsEnabled()) return nullptr;
  }
  const auto& children = obj->transform()->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (GameObject* hit = TopmostAt((*it)->gameObject(), false, p)) return hit;
  const auto& components = obj->components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    // The transform is never a graphic: it needs no cast.
    if (it->get() == obj->transform()) continue;
    auto* g = dynamic_cast<Graphic*>(it->get());
    if (!g || !g->IsEnabled() || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
    if (!g->ScreenRect().Contains(p)) continue;
    // Under a group that lets pointers through, this graphic is skipped and the search goes on to
    // whatever lies beneath.
    if (!CanvasGroupStateFor(obj).blocksRaycasts) continue;
    return obj;
  }
  return nullptr;
}

}  // namespace

GameObject* UiEventSystem::Raycast(Vec2 p) const {
  const std::vector<Canvas*> roots = UiRootCanvases();
  // Roots come in drawing order, so the last one is on top and is asked first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (GameObject* hit = TopmostAt((*it)->gameObject(), true, p)) return hit;
  return nullptr;
}

Selectable* UiEventSystem::SelectableAt(Vec2 p) const {
  Selectable* s = FindPointerHandler<Selectable>(Raycast(p));
  // The topmost hit decides: if its selectable refuses the pointer the answer is null, not the
  // next selectable below.
  return s && s->IsInteractable() ? s : nullptr;
}

Button* UiEventSystem::ButtonAt(Vec2 p) const { return dynamic_cast<Button*>(SelectableAt(p)); }

bool UiEventSystem::IsPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

void UiEventSystem::UpdateHover(PointerState& st, GameObject* hit) {
  auto* enter = FindPointerHandler<IPointerEnterHandler>(hit);
  GameObject* target = HandlerObject(enter);
  // Compares handler objects, not the graphics hit, so moving between two graphics served by the
  // same object sends no exit and enter.
  if (st.hover.get() == target) return;
  if (auto* exit = HandlerOn<IPointerExitHandler>(st.hover.get())) exit->OnPointerExit(st.data);
  st.hover = target;
  if (enter) enter->OnPointerEnter(st.data);
}

template <class Work>
void UiEventSystem::Dispatch(Work work) {
  Engine::CallbackScope scope;
  dispatching_++;
  work();
  // A handler may call an entry point again. Only the outermost call clears the table, because the
  // outer work still holds a reference into it.
  if (--dispatching_ > 0 || !clearWhenDone_) return;
  clearWhenDone_ = false;
  pointers_.clear();
}

void UiEventSystem::OnSceneUnloaded() {
  // Clearing now would destroy the PointerState in use further up the stack, so Dispatch does it
  // once the work has returned.
  if (dispatching_ > 0) {
    clearWhenDone_ = true;
    return;
  }
  pointers_.clear();
}

void UiEventSystem::PointerDown(int pointerId, Vec2 p) {
  Dispatch([&] { PressAt(pointerId, p); });
}

void UiEventSystem::PointerMove(int pointerId, Vec2 p) {
  Dispatch([&] { MoveTo(pointerId, p); });
}

void UiEventSystem::PointerUp(int pointerId, Vec2 p) {
  Dispatch([&] { LiftAt(pointerId, p); });
}

void UiEventSystem::PressAt(int pointerId, Vec2 p) {
  // References into a std::map survive insertions, so `st` stays valid even if a handler brings in
  // another pointer id.
  PointerState& st = pointers_[pointerId];
  if (st.down) Release(st, nullptr);  // a lost pointer-up: end the old press first
  st.data = PointerEventData{};
  st.data.pointerId = pointerId;
  st.data.position = p;
  st.data.pressPosition = p;
  GameObject* hit = Raycast(p);
  UpdateHover(st, hit);
  st.down = true;
  st.eligibleForClick = true;
  GameObject* press = nullptr;
  if (auto* down = FindPointerHandler<IPointerDownHandler>(hit)) {
    press = HandlerObject(down);
    // Set before the call so that the handler already sees its own object as the press target.
    st.data.pointerPress = press;
    down->OnPointerDown(st.data);
  } else {
    // Records an object that handles clicks but not presses; Release sends no click without a
    // press target.
    press = HandlerObject(FindPointerHandler<IPointerClickHandler>(hit));
  }
  st.data.pointerPress = press;
  st.dragTarget = HandlerObject(FindPointerHandler<IDragHandler>(hit));
}

void UiEventSystem::MoveTo(int pointerId, Vec2 p) {
  PointerState& st = pointers_[pointerId];
  st.data.pointerId = pointerId;
  // Must come before the position is overwritten: a move from (100, 50) to (104, 50) gives (4, 0).
  st.data.delta = p - st.data.position;
  st.data.position = p;
  UpdateHover(st, Raycast(p));
  if (!st.down) return;
  BeginDragIfMoved(st);
  if (st.data.dragging)
    if (auto* drag = HandlerOn<IDragHandler>(st.dragTarget.get())) drag->OnDrag(st.data);
}

void UiEventSystem::BeginDragIfMoved(PointerState& st) {
  if (st.data.dragging || !st.dragTarget) return;
  // Measured from the press point, not the last move, so slow movement adds up. With a threshold
  // of 10, an offset of (6, 8) has length 10 and starts the drag.
  if (glm::length(st.data.position - st.data.pressPosition) < dragThreshold) return;
  st.data.dragging = true;
  GameObject* press = st.data.pointerPress.get();
  // When one object takes both press and drag, this is skipped: it keeps its press and can still
  // be clicked on release.
  if (press && press != st.dragTarget.get()) {
    // The drag belongs to a scroll view: the press no longer counts as a click.
    if (auto* up = HandlerOn<IPointerUpHandler>(press)) up->OnPointerUp(st.data);
    st.data.pointerPress = nullptr;
    st.eligibleForClick = false;
  }
  if (auto* drag = HandlerOn<IDragHandler>(st.dragTarget.get())) drag->OnBeginDrag(st.data);
}

void UiEventSystem::LiftAt(int pointerId, Vec2 p) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.down) return;  // a release without a press
  PointerState& st = it->second;
  st.data.delta = p - st.data.position;
  st.data.position = p;
  Release(st, Raycast(p));
  if (pointerId != -1) UpdateHover(st, nullptr);  // a lifted finger hovers nothing
}

void UiEventSystem::Release(PointerState& st, GameObject* hit) {
  st.down = false;
  GameObject* press = st.data.pointerPress.get();
  if (auto* up = HandlerOn<IPointerUpHandler>(press)) up->OnPointerUp(st.data);
  auto* click = FindPointerHandler<IPointerClickHandler>(hit);
  // The pointer must be lifted over the object that took the press; sliding off and lifting
  // elsewhere sends the up call but no click.
  if (click && st.eligibleForClick && press && HandlerObject(click) == press)
    click->OnPointerClick(st.data);
  if (st.data.dragging)
    if (auto* drag = HandlerOn<IDragHandler>(st.dragTarget.get())) drag->OnEndDrag(st.data);
  // Reset only after the callbacks, which receive this data with the drag flag and press target
  // still in place.
  st.data.dragging = false;
  st.data.pointerPress = nullptr;
  st.dragTarget = nullptr;
}

}  // namespace engine
