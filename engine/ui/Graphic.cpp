/*
 * Works out where a graphic lies on screen and the colour it is drawn in, from the layout frame
 * and the canvas groups above it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Rect Graphic::ScreenRect() const {
  if (auto* rt = rectTransform()) return rt->ScreenRect();
  RectTransform::Frame f = UiFrameOf(gameObject());
  Canvas* c = GetComponentInParent<Canvas>();
  float k = c ? c->scaleFactor() : 1.0f;
  // The frame's size is unscaled, so both the accumulated scale and the canvas factor are applied
  // here.
  Vec2 s = f.size * f.scale * k;
  return {f.canvasMin.x * k, f.canvasMin.y * k, s.x, s.y};
}

Vec4 Graphic::DrawColor() const {
  Vec4 c = color;
  c.a *= CanvasGroupStateFor(gameObject()).alpha;
  return c;
}

}  // namespace engine
