#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Texture.h"

namespace engine {

// Draws a texture as it is, such as a screen capture; `uvRect` picks the part shown.
class RawImage final : public Graphic {
  FLUME_COMPONENT(RawImage)
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
