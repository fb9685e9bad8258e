#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

// One graphic as the renderer should draw it this frame.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Rect screenRect;               // pixels, origin lower-left, y up
  Vec4 color{1.0f};              // own colour x selectable tint, alpha x canvas groups
  float rotationDegrees = 0.0f;  // about the rectangle's pivot, summed down the UI hierarchy
};

// Every enabled graphic on every active canvas, back to front: canvases by sorting
// order then creation, and inside a canvas in hierarchy order (parents before their
// children, earlier siblings before later ones). Hit testing walks the same list
// front to back, so what is drawn on top is what the pointer finds first.
std::vector<UiDrawItem> CollectUiDrawList();

class Canvas;
// The canvases the draw list starts from (active, not inside another canvas), in the
// order they draw.
std::vector<Canvas*> UiRootCanvases();

}  // namespace engine
