#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

enum class LightType { Directional };

// The sun: a directional light shining along its object's forward (+Z) axis.
// The renderer uses the first enabled one; with none it lights the scene with a default sun.
class Light final : public Behaviour {
  FLUME_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
};

}  // namespace engine
