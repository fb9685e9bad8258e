#pragma once

#include <memory>
#include <string>

#include "engine/ui/Texture.h"

namespace engine {

// A named picture for UI images. The renderer looks the name up in its atlas when
// no texture is attached; two sprites are the same picture when their names match.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;

  bool empty() const { return name.empty() && !texture; }
  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.name == b.name && a.texture == b.texture;
  }
};

}  // namespace engine
