#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

Vec4 TintFor(const GameObject& obj, const Graphic* g) {
  for (const auto& c : obj.components()) {
    auto* s = dynamic_cast<Selectable*>(c.get());
    if (s && s->IsEnabled() && s->TargetGraphic() == g) return s->CurrentTint();
  }
  return Vec4(1.0f);
}

void Walk(GameObject* obj, bool isRoot, float rotation, std::vector<UiDrawItem>& out) {
  if (!obj->ActiveInHierarchy()) return;
  if (!isRoot) {
    // A nested canvas that is switched off hides its branch.
    auto* nested = obj->GetComponent<Canvas>();
    if (nested && !nested->IsEnabled()) return;
    rotation += ToEulerDegrees(obj->transform()->localRotation()).z;
  }
  for (const auto& c : obj->components()) {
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

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>()) {
    if (!c->IsActiveAndEnabled()) continue;
    GameObject* parent = c->gameObject()->Parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // drawn with its parent
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiDrawItem> out;
  for (Canvas* c : roots) Walk(c->gameObject(), true, 0.0f, out);
  return out;
}

}  // namespace engine
