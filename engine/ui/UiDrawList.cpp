/*
 * Flattens the active canvases into one back-to-front list of graphics with their final colour,
 * rectangle and rotation. UiRootCanvases picks and orders the canvases that start a walk; Walk
 * then recurses from each, appending an object's own graphics before those of its children, so
 * children draw over their parent. Items hold raw pointers to the graphics, so a list must not be
 * used after those components are destroyed.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Consults only selectables on the graphic's own object. When none of them targets it, white
// leaves the colour as it is in the multiplication.
Vec4 TintFor(const GameObject& obj, const Graphic* g) {
  for (const auto& c : obj.components()) {
    auto* s = dynamic_cast<Selectable*>(c.get());
    if (s && s->IsEnabled() && s->TargetGraphic() == g) return s->CurrentTint();
  }
  return Vec4(1.0f);
}

void Walk(GameObject* obj, bool isRoot, float rotation, std::vector<UiDrawItem>& out) {
  if (!obj->ActiveInHierarchy()) return;
  // UiRootCanvases has already checked the root's canvas, and the root's own rotation stays out of
  // the sum, which starts at 0.
  if (!isRoot) {
    // A nested canvas that is switched off hides its branch.
    auto* nested = obj->GetComponent<Canvas>();
    if (nested && !nested->IsEnabled()) return;
    rotation += ToEulerDegrees(obj->transform()->localRotation()).z;
  }
  for (const auto& c : obj->components()) {
    // The transform is never a graphic: it needs no cast.
    if (c.get() == obj->transform()) continue;
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->IsEnabled()) continue;
    UiDrawItem item;
    item.graphic = g;
    item.screenRect = g->ScreenRect();
    item.color = g->DrawColor() * TintFor(*obj, g);
    item.rotationDegrees = rotation;
    out.push_back(item);
  }
  for (Transform* child : obj->transform()->children())
    Walk(child->gameObject(), false, rotation, out);
}

std::size_t PlaceOnObject(const Canvas* c) {
  const auto& all = c->gameObject()->components();
  return static_cast<std::size_t>(
      std::find_if(all.begin(), all.end(), [c](const auto& p) { return p.get() == c; }) -
      all.begin());
}

}  // namespace

std::vector<Canvas*> UiRootCanvases() {
  const Engine& e = Engine::Get();
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All()) {
    GameObject* obj = c->gameObject();
    if (!obj || !e.IsSearchable(*obj) || !c->IsActiveAndEnabled()) continue;
    GameObject* parent = obj->Parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // drawn with its parent
    roots.push_back(c);
  }
  // The order a search of the scene finds them in: by object, then by place on it.
  std::sort(roots.begin(), roots.end(), [&e](const Canvas* a, const Canvas* b) {
    if (a->gameObject() != b->gameObject())
      return e.SearchOrder(*a->gameObject()) < e.SearchOrder(*b->gameObject());
    return PlaceOnObject(a) < PlaceOnObject(b);
  });
  // Must be stable so that canvases with equal sortingOrder keep the search order from the sort
  // above: A, B, C with orders 1, 0, 1 come out as B, A, C.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

std::vector<UiDrawItem> CollectUiDrawList() {
  std::vector<UiDrawItem> out;
  for (Canvas* c : UiRootCanvases()) Walk(c->gameObject(), true, 0.0f, out);
  return out;
}

}  // namespace engine
