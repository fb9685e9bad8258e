/*
 * Lays UI rectangles out from the root down. A frame is found by recursing up through the parents
 * to a canvas or the topmost object, then applying each rectangle's anchors, pivot, offset and
 * scale on the way back. Nothing is cached, so each query walks the chain again and sees the
 * current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The frame of the canvas root: the screen divided by the scale factor.
RectTransform::Frame RootFrame(const GameObject* obj) {
  RectTransform::Frame f;
  Canvas* c = obj ? obj->GetComponentInParent<Canvas>() : nullptr;
  f.size = c ? c->CanvasSize() : Canvas::ScreenSize();
  return f;
}

// Lays a rectangle out inside its parent's frame; returns its own frame.
RectTransform::Frame LayOut(const RectTransform& rt, const RectTransform::Frame& parent) {
  Vec2 anchorLo = parent.size * rt.anchorMin;
  Vec2 anchorHi = parent.size * rt.anchorMax;
  Vec2 size = (anchorHi - anchorLo) + rt.sizeDelta;
  Transform* t = rt.transform();
  Vec2 offset = t ? Vec2(t->localPosition()) : Vec2(0.0f);
  Vec2 scale = t ? Vec2(t->localScale()) : Vec2(1.0f);
  Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt.pivot + rt.anchoredPosition + offset;
  // Scale acts about the pivot: in a parent 800 wide, with anchors and pivot 0.5, size 100, scale
  // 2 and no offsets, the pivot lands at 400 and the left edge at 400 - 100 * 0.5 * 2 = 300.
  Vec2 minInParent = pivotAt - size * rt.pivot * scale;
  RectTransform::Frame f;
  // Size stays unscaled because children take their anchors as fractions of it; the scale travels
  // beside it and would count twice if multiplied in here.
  f.size = size;
  f.scale = parent.scale * scale;
  f.canvasMin = parent.canvasMin + minInParent * parent.scale;
  return f;
}

}  // namespace

RectTransform::Frame UiFrameOf(const GameObject* obj) {
  if (!obj) return RootFrame(nullptr);
  if (obj->GetComponent<Canvas>()) return RootFrame(obj);
  if (auto* rt = obj->GetComponent<RectTransform>()) return rt->ComputeFrame();
  // A plain object passes its parent's frame on unchanged, so its own Transform plays no part in
  // the layout.
  GameObject* parent = obj->Parent();
  return parent ? UiFrameOf(parent) : RootFrame(obj);
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  GameObject* obj = gameObject();
  if (!obj) return RootFrame(nullptr);
  // The canvas object is the root: its own rectangle is always the screen.
  if (obj->GetComponent<Canvas>()) return RootFrame(obj);
  GameObject* parent = obj->Parent();
  return LayOut(*this, parent ? UiFrameOf(parent) : RootFrame(obj));
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  anchoredPosition = {0.0f, 0.0f};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
}

void RectTransform::SetSize(Vec2 target) {
  GameObject* parent = gameObject() ? gameObject()->Parent() : nullptr;
  Vec2 parentSize = parent ? UiFrameOf(parent).size : RootFrame(gameObject()).size;
  // Solves LayOut's size formula for sizeDelta: a target of 300 in a parent 800 wide with anchors
  // 0 and 1 gives -500. The result holds only for the present anchors and parent size.
  sizeDelta = target - parentSize * (anchorMax - anchorMin);
}

Vec2 RectTransform::size() const { return ComputeFrame().size; }

Rect RectTransform::CanvasRect() const {
  Frame f = ComputeFrame();
  Vec2 s = f.size * f.scale;
  return {f.canvasMin.x, f.canvasMin.y, s.x, s.y};
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  Canvas* c = canvas();
  float k = c ? c->scaleFactor() : 1.0f;
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Canvas* RectTransform::canvas() const {
  return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

GameObject* CreateUiObject(const std::string& name, Transform* parent) {
  GameObject* obj = Engine::Get().CreateObject(name, parent);
  obj->AddComponent<RectTransform>();
  return obj;
}

}  // namespace engine
