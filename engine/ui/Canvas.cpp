#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

namespace engine {

namespace {

// Never freed: a canvas may outlive static destruction at exit.
std::vector<Canvas*>& Registry() {
  static auto* all = new std::vector<Canvas*>();
  return *all;
}

}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::Canvas(const Canvas& other) : Behaviour(other), sortingOrder(other.sortingOrder) {
  Registry().push_back(this);
}

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::scaleFactor() const {
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactor() : 1.0f;
}

Vec2 Canvas::CanvasSize() const { return ScreenSize() / scaleFactor(); }

Vec2 Canvas::ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
