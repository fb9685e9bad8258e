#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Something drawn on a canvas in its RectTransform's rectangle. `raycastTarget`
// graphics catch pointers (and hide what lies under them from the pointer).
class Graphic : public Behaviour {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  void SetAlpha(float a) { color.a = a; }
  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  // The rectangle on screen; an object without a RectTransform fills its parent.
  Rect ScreenRect() const;
  // Colour as drawn: alpha multiplied by the canvas groups above.
  Vec4 DrawColor() const;
};

}  // namespace engine
