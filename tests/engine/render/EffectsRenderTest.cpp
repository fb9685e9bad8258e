// Particles and the camera's screen effects as they come out of the renderer, drawn
// offscreen through SDL's offscreen video driver (no display needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/RenderTestScene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PostProcessing.h"
#include "engine/fx/RainDropFilter.h"
#include "engine/platform/Platform.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenEffects.h"
#include "engine/scene/Camera.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WindowFixture.h"

namespace {

using engine::ParticleSystem;
using engine::Picture;
using engine::Vec3;
using engine::Vec4;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Rgb {
  int r, g, b;
};

// Averages a square of side 2 * radius + 1, so radius 2 takes 25 pixels. The square is cut at the
// picture's edges, and a centre so far outside that nothing is left gives black instead of a
// division by zero.
Rgb MeanAround(const Picture& p, int cx, int cy, int radius) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = std::max(0, cy - radius); y <= std::min(p.height - 1, cy + radius); ++y)
    for (int x = std::max(0, cx - radius); x <= std::min(p.width - 1, cx + radius); ++x) {
      const std::uint8_t* px = p.At(x, y);
      r += px[0];
      g += px[1];
      b += px[2];
      ++n;
    }
  if (n == 0) return {0, 0, 0};
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// Maps a world point to the pixel it lands on, seen through the main camera. The middle of the
// view has ndc 0, 0 and gives 320, 180 in a 640 by 360 picture. Returns false without a main
// camera, for a point behind it or for a pixel outside the picture; in that last case x and y have
// been written all the same.
bool Project(const Vec3& world, const Picture& p, int& x, int& y) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const float aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
  const Vec4 clip = cam->ProjectionMatrix(aspect) * cam->ViewMatrix() * Vec4(world, 1.0f);
  // With w at or below 0 the point is not in front of the camera, and the divide would fail or
  // mirror it.
  if (clip.w <= 0.0f) return false;
  const Vec3 ndc = Vec3(clip) / clip.w;
  x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(p.width));
  // Picture rows count downwards and ndc.y upwards, hence the minus.
  y = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(p.height));
  return x >= 0 && x < p.width && y >= 0 && y < p.height;
}

double MeanAbsDifference(const Picture& a, const Picture& b) {
  // Pictures that cannot be compared give a huge value, so a check for near equality fails.
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1e9;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

// Compares red with green and green with blue, with 2 steps of slack: 100, 102, 104 still passes
// as grey, while 100, 103, 103 counts as coloured.
int ColouredPixels(const Picture& p) {
  int coloured = 0;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
    if (std::abs(p.rgb[i] - p.rgb[i + 1]) > 2 || std::abs(p.rgb[i + 1] - p.rgb[i + 2]) > 2)
      ++coloured;
  return coloured;
}

std::filesystem::path OutputFolder() {
  auto dir = std::filesystem::path(FLUME_BINARY_DIR) / "render-test";
  std::filesystem::create_directories(dir);
  return dir;
}

// A still burst: particles that hang where they were emitted for the whole test.
ParticleSystem* Burst(const std::string& name, const Vec3& at, const Vec4& color, int count,
                      engine::Transform* parent = nullptr, float speed = 0.4f) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  g->transform()->SetLocalPosition(at);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.startSpeed = speed;
  ps->main.startSize = 0.7f;
  // Particles under a parent live in its space and move with it.
  if (parent) ps->main.simulationSpace = engine::ParticleSimulationSpace::Local;
  // Far longer than the half second the longest test here runs, so none of the burst dies of age.
  ps->main.startLifetime = 100.0f;
  ps->main.startColor = color;
  ps->shape.angle = 180.0f;
  ps->Emit(count);
  return ps;
}

class EffectsRenderTest : public testsupport::WindowTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenWindow(kWidth, kHeight, 1.0f / 60.0f);
    engine::QualitySettings::SetQualityLevel(2);
  }
  // Project reads Camera::main(), so the tests that build their own scene call this first. The
  // object is returned so that effect components can be added to it.
  engine::GameObject* PlainCamera() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    return cam;
  }
};

TEST_F(EffectsRenderTest, ParticleBurstsShowTheirColourWhereTheyProject) {
  PlainCamera();
  ParticleSystem* magenta = Burst("Sparks", {-2.5f, 0.5f, 10.0f}, {1.0f, 0.1f, 0.9f, 1.0f}, 30);
  // A burst simulated in its emitter's space, carried by a moved parent.
  engine::GameObject* carrier = engine::GameObject::Create("Carrier");
  carrier->transform()->SetPosition({-3.0f, 2.0f, 6.0f});
  ParticleSystem* yellow =
      Burst("Spray", Vec3(0.0f), {1.0f, 0.95f, 0.1f, 1.0f}, 30, carrier->transform());
  // The first frame is drawn with the carrier at its old place. The move comes after it, so yellow
  // shows at the new place only if the particles follow their parent.
  Run(1);
  carrier->transform()->SetPosition({2.5f, -0.5f, 10.0f});  // placed after emitting: they follow
  const Picture p = Run(1);
  ASSERT_FALSE(p.empty());
  ASSERT_TRUE(engine::SavePng(p, (OutputFolder() / "particles.png").string()));
  EXPECT_EQ(renderer_->stats().particlesDrawn, magenta->particleCount() + yellow->particleCount());

  int x = 0, y = 0;
  ASSERT_TRUE(Project({-2.5f, 0.5f, 10.0f}, p, x, y));
  const Rgb m = MeanAround(p, x, y, 2);
  // Red 1.0, green 0.1 and blue 0.9 are about 255, 26 and 230, so the limits leave some room for
  // blending.
  EXPECT_GT(m.r, 200);
  EXPECT_GT(m.b, 180);
  EXPECT_LT(m.g, 90) << "magenta at " << x << "," << y;
  ASSERT_TRUE(Project({2.5f, -0.5f, 10.0f}, p, x, y));
  const Rgb s = MeanAround(p, x, y, 2);
  EXPECT_GT(s.r, 200);
  EXPECT_GT(s.g, 200);
  EXPECT_LT(s.b, 90) << "yellow at " << x << "," << y;
  // Half-way between the bursts there is only sky.
  ASSERT_TRUE(Project({0.0f, 0.0f, 10.0f}, p, x, y));
  const Rgb sky = MeanAround(p, x, y, 2);
  EXPECT_GT(sky.b, sky.r + 40);
}

TEST_F(EffectsRenderTest, ParticlesBehindAWallAreHidden) {
  PlainCamera();
  // Unlit, so the wall keeps its own colour: blue 0.8 is 204 and red 0.2 is 51, well on either
  // side of the limits below.
  rendertest::AddShape("Wall", engine::PrimitiveShape::Box, {0, 0, 8}, {6, 6, 0.2f},
                       {0.2f, 0.2f, 0.8f, 1})
      ->material.unlit = true;
  Burst("Hidden", {0, 0, 14}, {1.0f, 0.1f, 0.1f, 1.0f}, 30);
  // A single particle without speed stays on the very point that is sampled.
  Burst("Shown", {0, 0, 5}, {0.1f, 1.0f, 0.1f, 1.0f}, 1, nullptr, 0.0f);
  const Picture p = Run(2);
  int x = 0, y = 0;
  // On the wall, which reaches 3 units from its centre, but off to the side of the green particle
  // in the middle.
  ASSERT_TRUE(Project({1.8f, 1.8f, 8.0f}, p, x, y));
  const Rgb wall = MeanAround(p, x, y, 3);
  EXPECT_GT(wall.b, 150);
  EXPECT_LT(wall.r, 90) << "the red burst behind the wall shows through";
  ASSERT_TRUE(Project({0, 0, 5}, p, x, y));
  const Rgb front = MeanAround(p, x, y, 1);
  EXPECT_GT(front.g, 200) << "the green particle in front of the wall is drawn";
}

TEST_F(EffectsRenderTest, CameraPostProcessingAndRainChangeThePicture) {
  engine::GameObject* cam = PlainCamera();
  rendertest::AddShape("Red", engine::PrimitiveShape::Box, {-2, 0, 10}, Vec3(2.5f),
                       {0.9f, 0.1f, 0.1f, 1});
  rendertest::AddShape("Green", engine::PrimitiveShape::Box, {2, 0, 10}, Vec3(2.5f),
                       {0.1f, 0.8f, 0.2f, 1});
  auto* post = cam->AddComponent<engine::PostProcessing>();
  auto* rain = cam->AddComponent<engine::RainDropFilter>();
  post->SetEnabled(false);
  rain->SetEnabled(false);
  // Stops game time, so that pictures taken in different frames differ by the effects alone.
  engine::Time::SetTimeScale(0.0f);
  const Picture plain = Run(2);
  // Half of 230400 pixels: the picture must have plenty of colour, or finding none after the grade
  // would prove nothing.
  EXPECT_GT(ColouredPixels(plain), kWidth * kHeight / 2);

  post->colorGrading.saturation = 0.0f;
  // A white tint, as a coloured one would bring colour back into the grey.
  post->colorGrading.tint = Vec4(1.0f);
  post->Switch(true, true);
  const Picture grey = Run(1);
  EXPECT_EQ(ColouredPixels(grey), 0) << "a fully desaturated grade leaves only greys";
  EXPECT_TRUE(engine::ScreenEffects::Current().colorGrading);

  post->Switch(true, false);
  EXPECT_LT(MeanAbsDifference(plain, Run(1)), 0.5) << "the effect without its grading is neutral";

  post->SetEnabled(false);
  rain->SetEnabled(true);
  rain->Fade = 1.0f;
  const Picture wet = Run(1);
  ASSERT_TRUE(engine::SavePng(wet, (OutputFolder() / "rain-filter.png").string()));
  EXPECT_GT(MeanAbsDifference(plain, wet), 0.25) << "drops on the lens change the picture";
  rain->Fade = 0.3f;
  const double light = MeanAbsDifference(plain, Run(1));
  EXPECT_GT(light, 0.02);
  EXPECT_LT(light, MeanAbsDifference(plain, wet)) << "a lower fade shows fewer drops";

  rain->SetEnabled(false);
  EXPECT_LT(MeanAbsDifference(plain, Run(1)), 0.5) << "with the filter off the picture comes back";
}

TEST_F(EffectsRenderTest, CourseWithSprayAndFireworks) {
  // The scene has to be registered under its index before it can be loaded by it, and loaded
  // before Vehicle can be found.
  engine_->RegisterScene(rendertest::kRenderTestSceneIndex, "RenderTest",
                         rendertest::BuildRenderTestScene);
  engine_->LoadScene(rendertest::kRenderTestSceneIndex);
  // A wake of white spray behind the rider and a golden burst over the course.
  engine::GameObject* vehicle = engine_->Find("Vehicle");
  ASSERT_NE(vehicle, nullptr);
  engine::GameObject* wake = engine_->CreateObject("Wake", vehicle->transform());
  wake->transform()->SetLocalPosition({0.0f, 0.3f, -1.3f});
  wake->transform()->SetLocalEulerAngles({-35.0f, 180.0f, 0.0f});
  auto* spray = wake->AddComponent<ParticleSystem>();
  spray->main.startLifetime = 0.9f;
  spray->main.startSpeed = 5.0f;
  spray->main.startSize = 0.35f;
  spray->main.gravityModifier = 1.0f;
  spray->main.startColor = {0.95f, 0.98f, 1.0f, 0.9f};
  spray->emission.rateOverTime = 220.0f;
  spray->shape.angle = 30.0f;
  spray->fadeOut = true;
  ParticleSystem* fireworks =
      Burst("Fireworks", {0.0f, 7.0f, 30.0f}, {1.0f, 0.8f, 0.2f, 1.0f}, 150, nullptr, 6.0f);
  fireworks->main.startSize = 0.5f;
  // Half a second of frames: at 220 a second the wake has given out about 110 particles by then,
  // none of them past its 0.9 second lifetime.
  const Picture p = Run(30);
  ASSERT_TRUE(engine::SavePng(p, (OutputFolder() / "particles-course.png").string()));
  // The burst accounts for 150 by itself, so more than that means spray is drawn as well.
  EXPECT_GT(renderer_->stats().particlesDrawn, 150);
  int x = 0, y = 0;
  ASSERT_TRUE(Project({0.0f, 7.0f, 30.0f}, p, x, y));
  int golden = 0;
  // Searches 121 by 121 pixels, 14641 in all, because at speed 6 the burst has spread about 3
  // units from its centre by now.
  for (int dy = -60; dy <= 60; ++dy)
    for (int dx = -60; dx <= 60; ++dx) {
      // Near an edge the clamp reads border pixels again rather than leaving the picture.
      const int px = std::clamp(x + dx, 0, kWidth - 1), py = std::clamp(y + dy, 0, kHeight - 1);
      const std::uint8_t* c = p.At(px, py);
      golden += c[0] > 200 && c[1] > 150 && c[2] < 110;
    }
  EXPECT_GT(golden, 200) << "the burst shows around where it was fired";
}

}  // namespace
