#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/MeshRenderer.h"

namespace game {
class FollowLookAt;
}

// The pieces every builder of content makes its models from.
namespace content::kit {

// Gives `g` the look of a primitive: shape, size and colour, its material named `name`.
engine::MeshRenderer* Paint(engine::GameObject* g, engine::PrimitiveShape shape,
                            const engine::Vec3& size, const engine::Vec4& color,
                            const std::string& name);

// A visible primitive under `parent` at a local position.
engine::GameObject* Part(engine::Transform* parent, const std::string& name,
                         engine::PrimitiveShape shape, const engine::Vec3& at,
                         const engine::Vec3& size, const engine::Vec4& color);

// What makes a big bird swoop on a rider: a trigger ball for its claws, the animator
// (glide, land, carry off), its cry and the chase towards its target. The body is the
// caller's; the bird flies at `speed`.
game::FollowLookAt* Swooper(engine::GameObject* bird, const std::string& cry, float cryLength,
                            float speed);

}  // namespace content::kit
