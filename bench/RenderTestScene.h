#pragma once

// A stand-in race course for the renderer's tests and benchmark: a few hundred
// primitives laid out like a descending water channel with ramps, walls, props,
// a rider on a vehicle, a tube slide made from a custom mesh, a camera and a sun.
// Header-only so the benchmark and the tests can share it without a library of their own.

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"

namespace rendertest {

// Build index the tests and the benchmark register the course under.
inline constexpr int kRenderTestSceneIndex = 90;

inline const engine::Vec4 kWaterColor{0.16f, 0.55f, 0.85f, 1.0f};
inline const engine::Vec4 kJerseyColor{0.92f, 0.08f, 0.10f, 1.0f};

// Scrolls the water's texture along the channel, as the game's flowing water does.
class ScrollWater final : public engine::Behaviour {
  FLUME_COMPONENT(ScrollWater)
 public:
  engine::Vec2 speed{0.0f, 0.6f};
  void Update() override {
    if (auto* r = GetComponent<engine::MeshRenderer>())
      r->material.textureOffset += speed * engine::Time::deltaTime();
  }
};

inline engine::MeshRenderer* AddShape(const std::string& name, engine::PrimitiveShape shape,
                                      const engine::Vec3& position, const engine::Vec3& size,
                                      const engine::Vec4& color,
                                      engine::Transform* parent = nullptr,
                                      const engine::Vec3& euler = engine::Vec3(0.0f)) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  g->transform()->SetLocalPosition(position);
  g->transform()->SetLocalEulerAngles(euler);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->shape = shape;
  r->size = size;
  r->material.color = color;
  return r;
}

// An open half-pipe following a gentle curve, without normals so the renderer makes them.
inline std::shared_ptr<engine::Mesh> HalfPipe(int steps, int sides, float radius, float length) {
  auto mesh = std::make_shared<engine::Mesh>();
  const float pi = 3.14159265f;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const engine::Vec3 centre(4.0f * std::sin(t * pi), -t * 6.0f, t * length);
    for (int s = 0; s <= sides; ++s) {
      const float a = pi * static_cast<float>(s) / static_cast<float>(sides);
      mesh->vertices.push_back(centre +
                               engine::Vec3(-radius * std::cos(a), -radius * std::sin(a), 0.0f));
      mesh->uvs.emplace_back(static_cast<float>(s) / static_cast<float>(sides), t * 8.0f);
    }
  }
  const auto ring = static_cast<std::uint32_t>(sides + 1);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(steps); ++i)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(sides); ++s) {
      const std::uint32_t a = i * ring + s, b = a + 1, c = a + ring, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});
    }
  mesh->MarkChanged();
  return mesh;
}

// The rider sitting on the vehicle, facing +Z; the jersey is the test's marker.
inline void AddRider(const engine::Vec3& at) {
  using engine::PrimitiveShape;
  auto& e = engine::Engine::Get();
  engine::GameObject* vehicle = e.CreateObject("Vehicle");
  vehicle->transform()->SetPosition(at);
  engine::Transform* v = vehicle->transform();
  AddShape("Hull", PrimitiveShape::Box, {0, 0.25f, 0}, {1.1f, 0.5f, 2.4f}, {1.0f, 0.82f, 0.1f, 1},
           v);
  AddShape("Nose", PrimitiveShape::Capsule, {0, 0.35f, 1.1f}, {0.9f, 1.2f, 0.9f},
           {1.0f, 0.82f, 0.1f, 1}, v, {90, 0, 0});
  AddShape("Seat", PrimitiveShape::Box, {0, 0.6f, -0.4f}, {0.6f, 0.2f, 0.9f},
           {0.1f, 0.1f, 0.12f, 1}, v);
  AddShape("Handlebar", PrimitiveShape::Cylinder, {0, 1.05f, 0.55f}, {0.08f, 0.9f, 0.08f},
           {0.2f, 0.2f, 0.2f, 1}, v, {0, 0, 90});
  AddShape("Jersey", PrimitiveShape::Capsule, {0, 1.25f, -0.2f}, {0.55f, 1.1f, 0.55f}, kJerseyColor,
           v, {15, 0, 0});
  AddShape("Head", PrimitiveShape::Sphere, {0, 2.0f, -0.05f}, {0.42f, 0.42f, 0.42f},
           {0.95f, 0.75f, 0.6f, 1}, v);
  AddShape("Helmet", PrimitiveShape::Sphere, {0, 2.08f, -0.08f}, {0.46f, 0.46f, 0.46f},
           {0.1f, 0.35f, 0.9f, 1}, v);
  for (int side = -1; side <= 1; side += 2) {
    const float x = 0.35f * static_cast<float>(side);
    AddShape("Arm", PrimitiveShape::Capsule, {x, 1.35f, 0.2f}, {0.16f, 0.8f, 0.16f}, kJerseyColor,
             v, {70, 0, 0});
    AddShape("Leg", PrimitiveShape::Capsule, {x, 0.75f, 0.0f}, {0.2f, 0.9f, 0.2f},
             {0.15f, 0.15f, 0.3f, 1}, v, {80, 0, 0});
  }
}

// One length of channel: water on a bed between two walls, with pillars, buoys and palms.
inline void AddSegment(int i, const engine::Vec3& at, float yaw) {
  using engine::PrimitiveShape;
  auto& e = engine::Engine::Get();
  engine::GameObject* seg = e.CreateObject("Segment " + std::to_string(i));
  seg->transform()->SetPosition(at);
  seg->transform()->SetEulerAngles({0, yaw, 0});
  engine::Transform* s = seg->transform();
  const engine::Vec4 wall =
      i % 2 ? engine::Vec4(1.0f, 0.55f, 0.15f, 1) : engine::Vec4(0.95f, 0.95f, 0.92f, 1);
  auto* water = AddShape("Water", PrimitiveShape::Plane, {0, 0.02f, 0}, {6, 1, 12}, kWaterColor, s);
  water->material.water = true;
  water->material.textureScale = {1.5f, 3.0f};
  water->gameObject()->SetTag("Water");
  water->gameObject()->AddComponent<ScrollWater>();
  AddShape("Bed", PrimitiveShape::Box, {0, -0.3f, 0}, {6.4f, 0.6f, 12}, {0.85f, 0.9f, 0.92f, 1}, s);
  for (int side = -1; side <= 1; side += 2) {
    const float x = 3.4f * static_cast<float>(side);
    AddShape("Wall", PrimitiveShape::Box, {x, 0.4f, 0}, {0.4f, 1.4f, 12}, wall, s);
    AddShape("Pillar", PrimitiveShape::Cylinder, {x * 0.7f, -4.0f, 0}, {0.8f, 7.0f, 0.8f},
             {0.7f, 0.7f, 0.72f, 1}, s);
    AddShape("Buoy", PrimitiveShape::Sphere, {x, 1.3f, 4.0f}, {0.6f, 0.6f, 0.6f},
             {1.0f, 0.2f + 0.6f * static_cast<float>(i % 3 == 0), 0.2f, 1}, s);
    AddShape("Trunk", PrimitiveShape::Cylinder, {x * 3.0f, -1.0f, -3.0f}, {0.4f, 6.0f, 0.4f},
             {0.5f, 0.35f, 0.2f, 1}, s);
    AddShape("Leaves", PrimitiveShape::Sphere, {x * 3.0f, 2.4f, -3.0f}, {2.6f, 2.6f, 2.6f},
             {0.2f, 0.62f, 0.25f, 1}, s);
  }
  if (i % 4 == 3) {
    AddShape("Ramp", PrimitiveShape::Box, {0, 0.35f, 2.0f}, {3.0f, 0.2f, 4.0f},
             {0.95f, 0.2f, 0.25f, 1}, s, {-12, 0, 0});
  }
  if (i % 5 == 2) {
    auto* glass = AddShape("Glass", PrimitiveShape::Box, {-3.4f, 1.8f, 0}, {0.1f, 1.6f, 8.0f},
                           {0.6f, 0.9f, 1.0f, 0.35f}, s);
    glass->material.transparent = true;
  }
}

// The whole course. Returns nothing; the camera is tagged MainCamera.
inline void BuildRenderTestScene() {
  using engine::PrimitiveShape;
  auto& e = engine::Engine::Get();
  AddShape("Grass", PrimitiveShape::Plane, {0, -7.0f, 150}, {700, 1, 700}, {0.35f, 0.62f, 0.3f, 1});
  constexpr int kSegments = 24;
  for (int i = 0; i < kSegments; ++i) {
    const float t = static_cast<float>(i);
    // A slow S-bend that drops half a metre per segment.
    const float x = 8.0f * std::sin(t * 0.25f);
    const float yaw = std::atan(8.0f * 0.25f * std::cos(t * 0.25f) / 12.0f) * 57.2958f;
    AddSegment(i, {x, -0.5f * t, 12.0f * t}, yaw);
  }
  AddRider({0.3f, 0.05f, 4.0f});

  engine::GameObject* slide = e.CreateObject("Slide");
  slide->transform()->SetPosition({14.0f, 6.0f, 10.0f});
  auto* tube = slide->AddComponent<engine::MeshRenderer>();
  tube->shape = PrimitiveShape::Mesh;
  tube->mesh = HalfPipe(40, 10, 1.6f, 90.0f);
  tube->material.color = {0.55f, 0.25f, 0.85f, 1};

  engine::GameObject* sun = e.CreateObject("Sun");
  sun->transform()->SetEulerAngles({40, 35, 0});
  sun->AddComponent<engine::Light>();

  engine::GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0.0f, 4.2f, -5.0f});
  cam->transform()->SetEulerAngles({14, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->farClipPlane = 400.0f;
}

inline int CountRenderers() {
  return static_cast<int>(engine::Engine::Get().FindObjectsOfType<engine::MeshRenderer>().size());
}

}  // namespace rendertest
