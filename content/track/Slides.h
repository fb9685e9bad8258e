#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Spline;
}

namespace content {

// How a slide's chute looks around its spline.
struct ChuteLook {
  float width = 5.0f;
  float height = 3.2f;
  bool roof = true;  // an enclosed tube (see-through lid) or an open chute
  engine::Vec4 color{0.20f, 0.75f, 0.45f, 1.0f};
};

// Builds the slides and water force zones of the segments. Positions are local
// to the parent; slide paths are where the vehicle's root rides, its ride height
// above the chute's floor.
class SlideKit {
 public:
  // A spline through `path` (made by the slide tool from marker objects), with a
  // chute extruded along it whose floor the ground ray hits. No triggers.
  static engine::Spline* Spline(engine::Transform* parent, const std::string& name,
                                const std::vector<engine::Vec3>& path, const ChuteLook& look);
  // A whole slide: the spline and chute, an entry trigger at the start and an exit
  // trigger `exitBefore` units short of the end, riding at `speed`.
  static engine::Spline* Slide(engine::Transform* parent, const std::string& name,
                               const std::vector<engine::Vec3>& path, float speed,
                               const ChuteLook& look, float exitBefore = 4.0f);
  // One of a slide's triggers, at a point of the path.
  static engine::GameObject* Trigger(engine::Spline& slide, bool entry, float at, float speed);
  // A jet zone over the channel from z0 to z1: pushes a vehicle on the water.
  static engine::GameObject* Jet(engine::Transform* parent, float z0, float z1, float y,
                                 float force);
  // A lift zone: the box from (z0, y0) to (z1, y1) raises a vehicle and holds it level.
  static engine::GameObject* Lift(engine::Transform* parent, float z0, float z1, float y0, float y1,
                                  float force);
};

}  // namespace content
