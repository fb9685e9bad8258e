#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

float Canvas::scaleFactor() const {
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactor() : 1.0f;
}

Vec2 Canvas::CanvasSize() const { return ScreenSize() / scaleFactor(); }

Vec2 Canvas::ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
