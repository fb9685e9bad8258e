/*
 * Builds the boxes, water, walls and kill floors of a segment as child objects, placed in the
 * parent's local space. The helpers stack: Empty places an object, Shape paints it, Block adds a
 * collider, and TiltedBlock, Water and Walls are built from Block. DeathFloor stands apart, as it
 * has a collider but nothing painted.
 */
#include "content/track/SegmentKit.h"

#include "content/kit/Parts.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/track/materialOffset.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

GameObject* SegmentKit::Empty(engine::Transform* parent, const std::string& name,
                              const Vec3& localPosition) {
  GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  g->transform()->SetLocalPosition(localPosition);
  return g;
}

GameObject* SegmentKit::Shape(engine::Transform* parent, const std::string& name,
                              engine::PrimitiveShape shape, const Vec3& center, const Vec3& size,
                              const engine::Vec4& color) {
  GameObject* g = Empty(parent, name, center);
  kit::Paint(g, shape, size, color, name);
  return g;
}

GameObject* SegmentKit::Block(engine::Transform* parent, const std::string& name,
                              const Vec3& center, const Vec3& size, const engine::Vec4& color,
                              bool solid) {
  GameObject* g = Shape(parent, name, engine::PrimitiveShape::Box, center, size, color);
  if (solid) g->AddComponent<engine::BoxCollider>()->size = size;
  return g;
}

GameObject* SegmentKit::TiltedBlock(engine::Transform* parent, const std::string& name,
                                    const Vec3& center, const Vec3& size, float pitchDegrees,
                                    const engine::Vec4& color) {
  // The collider sits on the same object as the shape, so the pitch below turns both together
  // about `center`.
  GameObject* g = Block(parent, name, center, size, color);
  // Our Euler X pitches +Z downwards for positive angles, so lift the far end with a negative one.
  g->transform()->SetLocalEulerAngles({-pitchDegrees, 0.0f, 0.0f});
  return g;
}

GameObject* SegmentKit::Water(engine::Transform* parent, float z0, float z1, float y) {
  const float len = z1 - z0;
  // The box is one unit thick and centred half a unit down, which puts its top exactly at `y`.
  // Block's default keeps it solid.
  GameObject* w = Block(parent, "Water", {0.0f, y - 0.5f, z0 + len * 0.5f},
                        {kChannelWidth, 1.0f, len}, Palette::Water);
  w->SetTag("Water");
  w->SetLayer(engine::LayerMask::Water);
  auto* r = w->GetComponent<engine::MeshRenderer>();
  r->material.water = true;
  // One texture repeat per 4 units keeps the ripples the same size at any length: a 48 long
  // channel gets 2 by 12 repeats.
  r->material.textureScale = {kChannelWidth / 4.0f, len / 4.0f};
  w->AddComponent<game::materialOffset>()->scrollSpeed = 0.35f;
  return w;
}

void SegmentKit::Walls(engine::Transform* parent, float z0, float z1, float y, float height) {
  const float len = z1 - z0;
  // Half the wall's 0.6 thickness beyond the channel's edge, so the inner faces stand at ±4.0,
  // flush with the water.
  const float x = kChannelWidth * 0.5f + 0.3f;
  for (float side : {-1.0f, 1.0f}) {
    // Spans `y` - 0.9 to `y` + `height` - 0.3, so the foot reaches below the water's surface.
    Block(parent, side < 0 ? "WallLeft" : "WallRight",
          {side * x, y + height * 0.5f - 0.6f, z0 + len * 0.5f}, {0.6f, height + 0.6f, len},
          Palette::Wall);
    // Rests on the wall's top: with `height` 1.6 the wall ends at `y` + 1.3 and the stripe fills
    // 1.3 to 1.5.
    Block(parent, side < 0 ? "StripeLeft" : "StripeRight",
          {side * x, y + height - 0.2f, z0 + len * 0.5f}, {0.65f, 0.2f, len}, Palette::Stripe,
          false);
  }
}

void SegmentKit::DeathFloor(engine::Transform* parent, float z0, float z1, float y) {
  const float len = z1 - z0;
  GameObject* d = engine::Engine::Get().CreateObject("DeathFloor", parent);
  d->transform()->SetLocalPosition({0.0f, y, z0 + len * 0.5f});
  d->SetTag("DeathTrigger");
  // Reaches 20 units past both `z0` and `z1`.
  d->AddComponent<engine::BoxCollider>()->size = {60.0f, 1.0f, len + 40.0f};
}

}  // namespace content
