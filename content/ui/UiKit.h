#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class Slider;
}  // namespace engine

namespace content {

// Where a widget sits in its parent: anchors (fractions of the parent), the
// pivot, size in canvas units and the offset from the anchor.
struct Place {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 size{100.0f, 40.0f};
  engine::Vec2 position{0.0f, 0.0f};
  engine::Vec2 pivot{0.5f, 0.5f};

  static Place Fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }
  static Place At(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position = {0, 0}) {
    return {anchor, anchor, size, position, anchor};
  }
};

// Builds the race and menu screens out of the engine's widgets.
class UiKit {
 public:
  // A screen canvas laid out for 1280x720, following the window's height, or its width
  // when the window is narrower than 16:9.
  static engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
  static engine::GameObject* Node(engine::GameObject* parent, const std::string& name,
                                  const Place& place);
  static engine::Image* Panel(engine::GameObject* parent, const std::string& name,
                              const Place& place, const engine::Vec4& color);
  static engine::Text* Label(engine::GameObject* parent, const std::string& name,
                             const std::string& text, int fontSize, const Place& place,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                             const engine::Vec4& color = {1, 1, 1, 1});
  static engine::Button* Button(engine::GameObject* parent, const std::string& name,
                                const std::string& label, const Place& place,
                                const engine::Vec4& color, std::function<void()> onClick);
  // A bar that fills from the left with its value (0..1).
  static engine::Slider* Bar(engine::GameObject* parent, const std::string& name,
                             const Place& place, const engine::Vec4& back,
                             const engine::Vec4& fill);
};

}  // namespace content
