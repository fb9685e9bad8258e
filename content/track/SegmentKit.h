#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/MeshRenderer.h"

namespace content {

// Colours of the park, so every segment reads the same to the player.
namespace Palette {
inline const engine::Vec4 Water{0.16f, 0.55f, 0.85f, 1.0f};
inline const engine::Vec4 DeepWater{0.08f, 0.35f, 0.65f, 1.0f};
inline const engine::Vec4 Wall{0.95f, 0.95f, 0.92f, 1.0f};
inline const engine::Vec4 Stripe{0.95f, 0.35f, 0.25f, 1.0f};
inline const engine::Vec4 Ramp{0.98f, 0.78f, 0.20f, 1.0f};
inline const engine::Vec4 Slide{0.20f, 0.75f, 0.45f, 1.0f};
inline const engine::Vec4 Deck{0.85f, 0.72f, 0.55f, 1.0f};
inline const engine::Vec4 Wood{0.55f, 0.36f, 0.18f, 1.0f};
inline const engine::Vec4 Grass{0.35f, 0.70f, 0.30f, 1.0f};
inline const engine::Vec4 Sand{0.93f, 0.85f, 0.62f, 1.0f};
inline const engine::Vec4 Coin{1.0f, 0.84f, 0.10f, 1.0f};
inline const engine::Vec4 Checkpoint{0.95f, 0.25f, 0.25f, 1.0f};
inline const engine::Vec4 Finish{0.15f, 0.15f, 0.15f, 1.0f};
inline const engine::Vec4 Fuel{0.90f, 0.20f, 0.15f, 1.0f};
}  // namespace Palette

// The width of every channel; the vehicle rides its centre line (it cannot move along X).
inline constexpr float kChannelWidth = 8.0f;

// Builds the primitives segments are made of. All positions are local to the parent.
class SegmentKit {
 public:
  // A coloured shape with a matching solid collider (unless `solid` is false).
  static engine::GameObject* Block(engine::Transform* parent, const std::string& name,
                                   const engine::Vec3& center, const engine::Vec3& size,
                                   const engine::Vec4& color, bool solid = true);
  // A block pitched about X by `pitchDegrees` (positive lifts its far end), centred on `center`.
  static engine::GameObject* TiltedBlock(engine::Transform* parent, const std::string& name,
                                         const engine::Vec3& center, const engine::Vec3& size,
                                         float pitchDegrees, const engine::Vec4& color);
  static engine::GameObject* Shape(engine::Transform* parent, const std::string& name,
                                   engine::PrimitiveShape shape, const engine::Vec3& center,
                                   const engine::Vec3& size, const engine::Vec4& color);
  // A water surface from z0 to z1 at height y (its top), tagged "Water", scrolling.
  static engine::GameObject* Water(engine::Transform* parent, float z0, float z1, float y = 0.0f);
  // The two side walls of a channel from z0 to z1.
  static void Walls(engine::Transform* parent, float z0, float z1, float y = 0.0f,
                    float height = 1.6f);
  // A kill floor well below the course: falling off the course ends the run.
  static void DeathFloor(engine::Transform* parent, float z0, float z1, float y = -25.0f);
  static engine::GameObject* Empty(engine::Transform* parent, const std::string& name,
                                   const engine::Vec3& localPosition);
};

}  // namespace content
