#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle; x, y is the lower-left corner (y grows upwards).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return width > 0.0f && height > 0.0f && p.x >= x && p.x <= x + width && p.y >= y &&
           p.y <= y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a UI object sits inside its parent's rectangle, so widgets place themselves
// at any window size. Anchors are fractions of the parent's rectangle (min == max
// pins a point, min != max stretches); the pivot is the fraction of this rectangle
// that sits at the anchored position. The object's Transform stays its scene
// placement: on a UI object its local position is an extra offset in canvas units
// and its local scale scales the rectangle (and its children) about the pivot,
// which is how tweens slide, pulse and punch widgets.
class RectTransform final : public Component {
  FLUME_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 anchoredPosition{0.0f, 0.0f};

  // Fills the parent (anchors 0..1, no size difference, no offset).
  void Stretch();
  void SetAnchors(Vec2 min, Vec2 max);
  // Sets sizeDelta so that the laid-out size is `size` under the current anchors.
  void SetSize(Vec2 size);

  // Laid-out size in canvas units, before any Transform scale.
  Vec2 size() const;
  // The rectangle in canvas units (canvas origin at its lower-left corner), with the
  // Transform offsets and scales of this object and its UI parents applied.
  Rect CanvasRect() const;
  // The rectangle in screen pixels (origin lower-left, y up).
  Rect ScreenRect() const;
  // The canvas this object is drawn on, or null.
  Canvas* canvas() const;

  // The frame a child is laid out in: its parent's unscaled size, and where the
  // parent's lower-left corner lands on the canvas with the accumulated scale.
  struct Frame {
    Vec2 size{0.0f};
    Vec2 canvasMin{0.0f};
    Vec2 scale{1.0f};
  };
  Frame ComputeFrame() const;
};

// The layout frame of a UI object: its RectTransform's, or, for an object without
// one, its parent's frame (a plain object in a UI hierarchy fills its parent).
RectTransform::Frame UiFrameOf(const GameObject* obj);

// A new object with a RectTransform (a template child when `parent` is in a template).
GameObject* CreateUiObject(const std::string& name, Transform* parent = nullptr);

}  // namespace engine
