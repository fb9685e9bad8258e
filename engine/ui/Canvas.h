#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

// The root of a screen-space UI. Its rectangle is the screen divided by the scale
// factor of a CanvasScaler on the same object (1 without one). Canvases draw in
// order of `sortingOrder`, then creation; inside a canvas, hierarchy order is draw
// order (later siblings on top). A disabled canvas draws nothing and takes no pointer.
class Canvas final : public Behaviour {
  FLUME_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;

  Canvas();
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas&) = default;
  ~Canvas() override;
  // Every canvas there is (on templates and inactive objects too), in no set order:
  // what draws and takes pointers is found from here without a search of the scene.
  static const std::vector<Canvas*>& All();

  float scaleFactor() const;
  // The canvas size in canvas units.
  Vec2 CanvasSize() const;
  static Vec2 ScreenSize();
};

}  // namespace engine
