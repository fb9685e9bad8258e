/*
 * Scrolls content sideways inside a viewport by moving its anchored position. The scroll position
 * isn't stored but read back from the two laid-out rectangles, so a drag carries on from wherever
 * the content now lies.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

float ScrollRect::Overflow() const {
  RectTransform* v = Viewport();
  RectTransform* c = content.get();
  if (!v || !c) return 0.0f;
  return std::max(0.0f, c->CanvasRect().width - v->CanvasRect().width);
}

float ScrollRect::horizontalNormalizedPosition() const {
  float overflow = Overflow();
  if (overflow <= 0.0f) return 0.0f;
  // Content 1000 wide in a viewport 400 wide overflows by 600; with its left edge 150 left of the
  // viewport's, the position is 0.25.
  float shift = Viewport()->CanvasRect().x - content->CanvasRect().x;
  return std::clamp(shift / overflow, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
  RectTransform* c = content.get();
  RectTransform* v = Viewport();
  if (!c || !v) return;
  if (std::isnan(n)) n = 0.0f;
  n = std::clamp(n, 0.0f, 1.0f);
  float wantedX = v->CanvasRect().x - Overflow() * n;
  float nowX = c->CanvasRect().x;
  // The anchored position lives in the content parent's (possibly scaled) units.
  GameObject* parent = c->gameObject()->Parent();
  float parentScale = parent ? UiFrameOf(parent).scale.x : 1.0f;
  if (parentScale == 0.0f) return;
  // Shifting by the difference, rather than setting a position, gives the right place whatever the
  // content's anchors and pivot are.
  c->anchoredPosition.x += (wantedX - nowX) / parentScale;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!horizontal || !IsActiveAndEnabled()) return;
  float overflow = Overflow();
  if (overflow <= 0.0f) return;
  // The pointer's delta is in screen pixels but the overflow is in canvas units, so the canvas
  // factor has to be divided out.
  Canvas* canvas = GetComponentInParent<Canvas>();
  float k = canvas ? canvas->scaleFactor() : 1.0f;
  // Dragging right pulls the content right, towards its left end.
  float deltaCanvas = e.delta.x / k;
  SetHorizontalNormalizedPosition(horizontalNormalizedPosition() - deltaCanvas / overflow);
}

}  // namespace engine
