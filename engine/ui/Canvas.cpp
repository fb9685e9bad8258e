/*
 * Keeps each canvas in a shared roster from construction to destruction, and derives its size from
 * the screen and an optional scaler on the same object.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Roster.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

namespace engine {

Canvas::Canvas() { Roster<Canvas>::Join(this); }

// The copy is an object of its own, so it has to join the roster itself; a defaulted copy
// constructor would leave it out of All().
Canvas::Canvas(const Canvas& other) : Behaviour(other), sortingOrder(other.sortingOrder) {
  Roster<Canvas>::Join(this);
}

Canvas::~Canvas() { Roster<Canvas>::Leave(this); }

const std::vector<Canvas*>& Canvas::All() { return Roster<Canvas>::All(); }

float Canvas::scaleFactor() const {
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactor() : 1.0f;
}

Vec2 Canvas::CanvasSize() const { return ScreenSize() / scaleFactor(); }

Vec2 Canvas::ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
