#pragma once

#include <vector>

#include "engine/core/Transform.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

// The water force zones (colliders with a constantForce) that a ball touches, as the
// physics world's OverlapSphere over the level's trigger layer finds them, in its order.
// A ball far from every zone is answered without asking the physics world.
std::vector<engine::Collider*> ForceZonesTouching(const engine::Vec3& centre, float radius);

}  // namespace game
