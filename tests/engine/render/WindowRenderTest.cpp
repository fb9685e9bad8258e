// The game in a real window: SDL's offscreen video driver gives an OpenGL core context
// on Mesa's software renderer without any display, so these run everywhere the tests do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "bench/RenderTestScene.h"
#include "engine/core/Time.h"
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

using engine::Picture;
using engine::Vec3;
using engine::Vec4;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Seconds per frame, handed to OpenWindow, so a frame count is also a game time: 180 frames make 3
// seconds.
constexpr float kStep = 1.0f / 60.0f;

struct Rgb {
  int r, g, b;
};

// Reads three bytes in r, g, b order and does no range check of its own; the callers keep x and y
// inside the picture.
Rgb PixelAt(const Picture& p, int x, int y) {
  const std::uint8_t* px = p.At(x, y);
  return {px[0], px[1], px[2]};
}

// Mean colour of a square around (x, y), clipped to the picture.
Rgb MeanAround(const Picture& p, int cx, int cy, int radius) {
  long r = 0, g = 0, b = 0, n = 0;
  // Both ends are inclusive, so radius 2 covers 5 x 5 = 25 pixels, and fewer at an edge. That is
  // why n is counted rather than worked out from the radius.
  for (int y = std::max(0, cy - radius); y <= std::min(p.height - 1, cy + radius); ++y)
    for (int x = std::max(0, cx - radius); x <= std::min(p.width - 1, cx + radius); ++x) {
      const Rgb c = PixelAt(p, x, y);
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  // A centre far enough outside the picture leaves the loops empty; black is returned instead of
  // dividing by zero.
  if (n == 0) return {0, 0, 0};
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// Averages one whole row, with row 0 at the top. The width is the divisor, so the picture must not
// be empty, and y must be a valid row.
Rgb RowMean(const Picture& p, int y) {
  long r = 0, g = 0, b = 0;
  for (int x = 0; x < p.width; ++x) {
    const Rgb c = PixelAt(p, x, y);
    r += c.r;
    g += c.g;
    b += c.b;
  }
  return {static_cast<int>(r / p.width), static_cast<int>(g / p.width),
          static_cast<int>(b / p.width)};
}

// Looks at every second pixel in both directions and drops the low three bits of each channel, so
// tiny differences in shade do not count: 200 and 207 both become 25. The three 5-bit values are
// packed into one int; (200, 100, 50) gives 25, 12, 6 and the key 25990.
int DistinctColours(const Picture& p) {
  std::set<int> seen;
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width; x += 2) {
      const Rgb c = PixelAt(p, x, y);
      seen.insert(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    }
  return static_cast<int>(seen.size());
}

// Where a world point lands in the picture (top row 0), through the main camera.
bool Project(const Vec3& world, const Picture& p, int& x, int& y) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const float aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
  const Vec4 clip = cam->ProjectionMatrix(aspect) * cam->ViewMatrix() * Vec4(world, 1.0f);
  // At w of zero or less the point is level with the camera or behind it. Dividing by a negative w
  // would mirror it into the view, so it is turned away first.
  if (clip.w <= 0.0f) return false;
  const Vec3 ndc = Vec3(clip) / clip.w;
  // Maps -1..1 to pixels. NDC y grows upwards while picture rows grow downwards, so y is flipped:
  // ndc (0, 0.5) in a 1280 x 720 picture lands at x 640, y 180.
  x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(p.width));
  y = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(p.height));
  // x and y have been written even when this returns false, so a caller must go by the result. An
  // ndc.x of exactly 1 gives x = width, one past the last column, and is refused.
  return x >= 0 && x < p.width && y >= 0 && y < p.height;
}

struct Centroid {
  int count = 0;
  double x = 0.0, y = 0.0;
};

// Centroid of the pixels where one channel clearly leads the other two.
Centroid CentroidOf(const Picture& p, int channel) {
  Centroid c;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.At(x, y);
      const int lead = px[channel];
      // Steps round the three channels to find the other two: for green (1) they are 2 and 0.
      const int o1 = px[(channel + 1) % 3], o2 = px[(channel + 2) % 3];
      // The floor of 90 leaves out dark pixels, where a ratio means little. (200, 90, 40) counts
      // as red; (200, 110, 40) does not, since 200 is not above 220.
      if (lead > 90 && lead > 2 * o1 && lead > 2 * o2) {
        ++c.count;
        c.x += x;
        c.y += y;
      }
    }
  // With no matching pixel the division is skipped and the result stays at count 0 and position
  // (0, 0).
  if (c.count) {
    c.x /= c.count;
    c.y /= c.count;
  }
  return c;
}

// Mean difference per colour byte, so a real result lies between 0 and 255. Empty pictures or
// pictures of unequal size give 1e9, which fails any check that two pictures are alike.
double MeanAbsDifference(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1e9;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

// create_directories accepts a folder that already exists, so each test can call this right before
// it saves.
std::filesystem::path OutputFolder() {
  auto dir = std::filesystem::path(FLUME_BINARY_DIR) / "render-test";
  std::filesystem::create_directories(dir);
  return dir;
}

// Hands back the renderer so that a test can go on to set material flags such as unlit or
// transparent before the first frame is drawn.
engine::MeshRenderer* Box(const Vec3& at, const Vec4& color, const Vec3& size = Vec3(2.0f)) {
  return rendertest::AddShape("Box", engine::PrimitiveShape::Box, at, size, color);
}

// A camera at the origin looking down +Z, no rotation, no sky clutter.
void AddPlainCamera() {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
}

// Each test starts with an open 1280 x 720 window and a fixed frame step. The engine, renderer,
// window and loop that the tests use are inherited members.
class WindowRenderTest : public testsupport::WindowTest {
 protected:
  // The engine is set up before the window is opened, and the window gets the size that the pixel
  // checks below are written for.
  void SetUp() override {
    EngineTest::SetUp();
    OpenWindow(kWidth, kHeight, kStep);
  }

  // The scene builder has to be registered under its index before that index can be loaded. The
  // tests call Run() afterwards and only then look at the scene.
  void LoadCourse() {
    engine_->RegisterScene(rendertest::kRenderTestSceneIndex, "RenderTest",
                           rendertest::BuildRenderTestScene);
    engine_->LoadScene(rendertest::kRenderTestSceneIndex);
  }
};

TEST_F(WindowRenderTest, RendersTheCourseWithSkyWaterAndRider) {
  LoadCourse();
  const Picture p = Run(180);  // three seconds of game time
  // These are fatal checks because the rows and pixels read further down depend on the size.
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);
  const auto file = OutputFolder() / "course.png";
  ASSERT_TRUE(engine::SavePng(p, file.string()));

  const engine::RenderStats& s = renderer_->stats();
  EXPECT_TRUE(s.hadCamera);
  EXPECT_EQ(s.objectsDrawn + s.objectsCulled, rendertest::CountRenderers())
      << "every renderer is either drawn or outside the view";
  // Multiplying before dividing keeps the integer bound close: with 10 renderers it is 7, so at
  // least 8 must be drawn.
  EXPECT_GT(s.objectsDrawn, rendertest::CountRenderers() * 3 / 4) << "the course is in view";
  EXPECT_GT(s.transparentDrawn, 0);
  EXPECT_LT(s.drawCalls, 40) << "objects that share a mesh are drawn together";
  EXPECT_GT(DistinctColours(p), 300) << "a real scene has many shades";

  // The sky: blue at the top, lighter towards the horizon.
  const Rgb top = RowMean(p, 0);
  // An eighth of the way down is row 90 of 720.
  const Rgb lower = RowMean(p, kHeight / 8);
  EXPECT_GT(top.b, top.r + 60);
  EXPECT_GT(top.b, top.g + 20);
  // A paler blue holds more red, so a rise in red is what shows the gradient.
  EXPECT_GT(lower.r, top.r + 5) << "no gradient towards the horizon";

  // The rider's jersey and the water where the camera projects them.
  int x = 0, y = 0;
  // No frame runs between taking the picture and this lookup, so the object still stands where it
  // was drawn. A Run() in between could move it away from the pixels being checked.
  ASSERT_TRUE(Project(engine_->Find("Jersey")->transform()->position(), p, x, y));
  // Radius 3 averages 7 x 7 pixels, so one odd pixel at an edge or in the shading does not decide
  // the result.
  const Rgb jersey = MeanAround(p, x, y, 3);
  EXPECT_GT(jersey.r, 100);
  EXPECT_GT(jersey.r, 2 * jersey.g);
  EXPECT_GT(jersey.r, 2 * jersey.b);
  ASSERT_TRUE(Project(engine_->Find("Segment 2")->transform()->position(), p, x, y));
  const Rgb water = MeanAround(p, x, y, 4);
  EXPECT_GT(water.b, water.r + 40) << "water at " << x << "," << y;

  // What was saved is what was shown.
  Picture loaded;
  ASSERT_TRUE(engine::LoadPng(file.string(), loaded));
  EXPECT_EQ(loaded.width, p.width);
  EXPECT_EQ(loaded.height, p.height);
  // PNG is lossless, so the bytes have to match exactly, without a tolerance.
  EXPECT_EQ(loaded.rgb, p.rgb);
}

// Three unlit boxes in pure colours stand on different sides of the view axis, so the leading
// channel tells which box a pixel belongs to. With the view down +Z, +X on the right means a
// left-handed world; a mirrored projection would swap the red and blue centroids.
TEST_F(WindowRenderTest, PlusXIsOnTheRightAndPlusYIsUp) {
  AddPlainCamera();
  Box({4.0f, 0.0f, 12.0f}, {1, 0, 0, 1})->material.unlit = true;
  Box({-4.0f, 0.0f, 12.0f}, {0, 0, 1, 1})->material.unlit = true;
  Box({0.0f, 4.0f, 12.0f}, {0, 1, 0, 1})->material.unlit = true;
  const Picture p = Run(3);
  ASSERT_FALSE(p.empty());
  ASSERT_TRUE(engine::SavePng(p, (OutputFolder() / "axes.png").string()));
  const Centroid red = CentroidOf(p, 0), green = CentroidOf(p, 1), blue = CentroidOf(p, 2);
  // A centroid says something only when enough pixels back it, so the counts are checked before
  // the positions.
  ASSERT_GT(red.count, 100);
  ASSERT_GT(green.count, 100);
  ASSERT_GT(blue.count, 100);
  // The limits leave a band free around the middle: red must lie right of column 768, blue left of
  // column 512 and green above row 288.
  EXPECT_GT(red.x, 0.6 * kWidth) << "+X should be on the right";
  EXPECT_LT(blue.x, 0.4 * kWidth) << "-X should be on the left";
  EXPECT_LT(green.y, 0.4 * kHeight) << "+Y should be at the top";
  EXPECT_NEAR(green.x, 0.5 * kWidth, 0.05 * kWidth);
}

TEST_F(WindowRenderTest, PrimitivesShowTheirOutsideFaces) {
  // With the wrong winding the far, unlit inner faces would show: the side facing the
  // sun must be brighter than the side facing away.
  AddPlainCamera();
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({0, -90, 0});  // shining towards -X: lit from the right
  sun->AddComponent<engine::Light>();
  struct Case {
    engine::PrimitiveShape shape;
    Vec3 size;
  };
  const Case cases[] = {{engine::PrimitiveShape::Sphere, Vec3(3.0f)},
                        {engine::PrimitiveShape::Cylinder, {3, 3, 3}},
                        {engine::PrimitiveShape::Capsule, {2, 4, 2}},
                        {engine::PrimitiveShape::Box, {3, 3, 3}}};
  for (const Case& c : cases) {
    engine::MeshRenderer* r =
        rendertest::AddShape("Shape", c.shape, {0, 0, 8}, c.size, {0.8f, 0.8f, 0.8f, 1});
    // The turn points an edge of the box at the camera, so one face looks left and one looks
    // right. Without it both samples would fall on the same front face and be equally bright. The
    // round shapes look the same either way.
    r->transform()->SetEulerAngles({0, 45, 0});
    const Picture p = Run(2);
    ASSERT_FALSE(p.empty());
    int lx = 0, ly = 0, rx = 0, ry = 0;
    // The two sample points mirror each other about x = 0 on the camera's side of the shape, at
    // (-0.9, 0, 7.1) and (0.9, 0, 7.1), so only the light can make them differ.
    ASSERT_TRUE(Project({-0.9f, 0, 8 - 0.9f}, p, lx, ly));
    ASSERT_TRUE(Project({0.9f, 0, 8 - 0.9f}, p, rx, ry));
    const Rgb left = MeanAround(p, lx, ly, 2), right = MeanAround(p, rx, ry, 2);
    EXPECT_GT(right.r, left.r + 30) << "shape " << static_cast<int>(c.shape);
    // All shapes stand in the same place, so this one must be gone before the next is drawn.
    engine::DestroyImmediate(r->gameObject());
  }
}

TEST_F(WindowRenderTest, QualityLevelsChangeTheOffscreenPicture) {
  LoadCourse();
  struct Case {
    int level;
    float scale;
  };
  const Case cases[] = {{0, 0.5f}, {1, 0.75f}, {2, 1.0f}};
  std::vector<Picture> pictures;
  for (const Case& c : cases) {
    engine::QualitySettings::SetQualityLevel(c.level);
    const Picture p = Run(2);
    const engine::RenderStats& s = renderer_->stats();
    EXPECT_EQ(s.qualityLevel, c.level);
    // The offscreen target scales with the level: 640 x 360 at level 0, 960 x 540 at level 1 and
    // the full 1280 x 720 at level 2.
    EXPECT_EQ(s.targetWidth, static_cast<int>(std::lround(kWidth * c.scale)));
    EXPECT_EQ(s.targetHeight, static_cast<int>(std::lround(kHeight * c.scale)));
    EXPECT_EQ(p.width, kWidth) << "the window keeps its size";
    EXPECT_GT(DistinctColours(p), 100);
    ASSERT_TRUE(engine::SavePng(
        p, (OutputFolder() / ("quality" + std::to_string(c.level) + ".png")).string()));
    pictures.push_back(p);
  }
  // The targets differ in size, but both pictures are as large as the window and can be compared
  // byte by byte.
  EXPECT_GT(MeanAbsDifference(pictures[0], pictures[2]), 0.5) << "Low and High look the same";
}

// A frame of the window's size with no screen pass goes straight into the window, and it
// is the same picture the offscreen copy shows (a neutral grading forces the copy).
TEST_F(WindowRenderTest, AFrameOfTheWindowsSizeWithNoPassIsDrawnIntoTheWindow) {
  LoadCourse();
  // Stopped time keeps the water and rider still, so pictures taken in different frames can be
  // compared.
  engine::Time::SetTimeScale(0.0f);
  // Fixes the render height at the window's 720. Level 1 would otherwise draw at 540 and could not
  // go straight into the window.
  engine::Screen::SetRenderHeight(kHeight);
  auto& fx = engine::ScreenEffects::Current();
  struct Case {
    const char* name;
    int level;
    bool grading;
    bool straight;
  };
  // The first two cases differ only in grading, so their pictures must agree. The third shows that
  // level 2 goes through the offscreen copy even with grading off.
  const Case cases[] = {{"medium", 1, false, true},
                        {"medium, graded", 1, true, false},
                        {"high, smoothed", 2, false, false}};
  std::vector<Picture> pictures;
  for (const Case& c : cases) {
    engine::QualitySettings::SetQualityLevel(c.level);
    fx.colorGrading = c.grading;
    pictures.push_back(Run(2));
    const engine::RenderStats& s = renderer_->stats();
    EXPECT_EQ(s.straightToWindow, c.straight) << c.name;
    EXPECT_EQ(s.targetHeight, kHeight) << c.name;
    EXPECT_GT(DistinctColours(pictures.back()), 100) << c.name;
  }
  fx.colorGrading = false;
  engine::Screen::SetRenderHeight(0);
  EXPECT_LT(MeanAbsDifference(pictures[0], pictures[1]), 0.5) << "straight or through the copy";
}

TEST_F(WindowRenderTest, CustomMeshIsUploadedAgainWhenItsVersionChanges) {
  AddPlainCamera();
  engine::GameObject* g = engine::GameObject::Create("Slide");
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->shape = engine::PrimitiveShape::Mesh;
  r->material.color = {1, 0, 0, 1};
  r->material.unlit = true;
  auto mesh = std::make_shared<engine::Mesh>();
  // A single triangle between x -4 and -2, ten units ahead, so it lies wholly in the left half of
  // the picture.
  mesh->vertices = {{-4, -1, 10}, {-4, 1, 10}, {-2, 0, 10}};
  mesh->indices = {0, 1, 2};
  r->mesh = mesh;

  const Picture before = Run(2);
  // meshUploads is a running total, so the test looks at its change: none over two more frames,
  // then exactly one after MarkChanged().
  const int uploads = renderer_->stats().meshUploads;
  Run(2);
  EXPECT_EQ(renderer_->stats().meshUploads, uploads) << "an unchanged mesh stays on the GPU";
  EXPECT_LT(CentroidOf(before, 0).x, 0.5 * kWidth);

  for (Vec3& v : mesh->vertices) v.x += 6.0f;
  // The vertices were edited in place and the mesh pointer is the same as before, so this call is
  // what tells the renderer to upload again. The shift by 6 puts the triangle between x 2 and 4,
  // in the right half.
  mesh->MarkChanged();
  const Picture after = Run(2);
  EXPECT_EQ(renderer_->stats().meshUploads, uploads + 1);
  EXPECT_GT(CentroidOf(after, 0).x, 0.5 * kWidth) << "the edited mesh is drawn where it moved";
}

TEST_F(WindowRenderTest, TransparentSurfacesBlendOverWhatIsBehind) {
  AddPlainCamera();
  Box({0, 0, 14}, {1, 0, 0, 1}, Vec3(4.0f))->material.unlit = true;
  auto* glass = Box({0, 0, 8}, {0, 0, 1, 0.5f}, {3, 3, 0.2f});
  glass->material.transparent = true;
  glass->material.unlit = true;
  const Picture p = Run(2);
  // The middle pixel sees the glass at z 8 with the red box at z 14 behind it. Opaque glass would
  // leave no red here and missing glass no blue, so the two checks together show the blend.
  const Rgb centre = MeanAround(p, kWidth / 2, kHeight / 2, 2);
  EXPECT_GT(centre.r, 80) << "the red box shows through";
  EXPECT_GT(centre.b, 80) << "the blue glass is drawn on top";
  // Only the glass is counted; the red box is drawn as an opaque object.
  EXPECT_EQ(renderer_->stats().transparentDrawn, 1);
}

TEST_F(WindowRenderTest, ScreenEffectsGradeColoursAndAddRainDrops) {
  LoadCourse();
  engine::QualitySettings::SetQualityLevel(1);
  engine::Time::SetTimeScale(0.0f);  // hold the water still so only the effects change
  const Picture plain = Run(2);
  auto& fx = engine::ScreenEffects::Current();

  fx.colorGrading = true;
  fx.saturation = 0.0f;
  const Picture grey = Run(1);
  int coloured = 0;
  // Steps through whole pixels of three bytes. A difference of 2 is let through as rounding, so
  // (100, 102, 101) still counts as grey.
  for (std::size_t i = 0; i + 2 < grey.rgb.size(); i += 3)
    if (std::abs(grey.rgb[i] - grey.rgb[i + 1]) > 2 ||
        std::abs(grey.rgb[i + 1] - grey.rgb[i + 2]) > 2)
      ++coloured;
  EXPECT_EQ(coloured, 0) << "saturation 0 leaves only greys";

  // Saturation goes back to 1 so that the tint is tested by itself.
  fx.saturation = 1.0f;
  fx.tint = {1.0f, 0.0f, 0.0f};
  const Picture red = Run(1);
  EXPECT_EQ(CentroidOf(red, 1).count, 0);
  EXPECT_EQ(CentroidOf(red, 2).count, 0);
  // The two counts above would also be 0 for a black picture. The top row is blue sky with some
  // red in it, so red must be left there.
  EXPECT_GT(RowMean(red, 0).r, 0);

  // Grading goes off before the rain starts, so the rain alone accounts for the difference from
  // the plain picture. The red tint stays set but has no effect while grading is off, as the last
  // check confirms.
  fx.colorGrading = false;
  fx.rainFade = 1.0f;
  const Picture rain = Run(1);
  ASSERT_TRUE(engine::SavePng(rain, (OutputFolder() / "rain.png").string()));
  EXPECT_GT(MeanAbsDifference(plain, rain), 1.0) << "rain drops change the picture";
  fx.rainFade = 0.0f;
  EXPECT_LT(MeanAbsDifference(plain, Run(1)), 0.5) << "without effects the picture comes back";
}

TEST_F(WindowRenderTest, ScreenSetResolutionResizesTheWindow) {
  AddPlainCamera();
  engine::Screen::SetResolution(640, 360, false);
  // The drawable has its new size before any frame runs; the Screen values and the render target
  // are checked after the next frames.
  EXPECT_EQ(window_->drawableWidth(), 640);
  EXPECT_EQ(window_->drawableHeight(), 360);
  const Picture p = Run(2);
  EXPECT_EQ(engine::Screen::width(), 640);
  EXPECT_EQ(engine::Screen::height(), 360);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(renderer_->stats().targetWidth, 640);
}

TEST_F(WindowRenderTest, EventHandlersSeeSdlEventsUntilRemoved) {
  int seen = 0;
  // The handler holds a reference to the local counter, so it has to be removed before this test
  // returns.
  const int id = loop_->AddEventHandler([&](const void* e) {
    EXPECT_NE(e, nullptr);
    ++seen;
  });
  window_->SetSize(800, 600);  // the resize arrives as window events
  Run(1);
  EXPECT_GT(seen, 0);
  loop_->RemoveEventHandler(id);
  const int before = seen;
  // A size different from the last one, so that this resize raises events of its own for a handler
  // that was still registered.
  window_->SetSize(900, 600);
  Run(1);
  EXPECT_EQ(seen, before);
}

TEST_F(WindowRenderTest, ApplicationQuitEndsTheLoop) {
  Run(1);
  // Taken after one normal frame, so the loop is known to work and the Step() after Quit() must
  // leave the count as it is.
  const auto frames = engine::Time::frameCount();
  engine::Application::Quit();
  EXPECT_FALSE(loop_->Step());
  EXPECT_FALSE(loop_->running());
  EXPECT_EQ(engine::Time::frameCount(), frames) << "no frame runs after quitting";
}

TEST_F(WindowRenderTest, SceneWithoutCameraStillShowsTheSky) {
  // No object is created here, so the sky has to come from the renderer without a scene or a
  // camera.
  const Picture p = Run(2);
  EXPECT_FALSE(renderer_->stats().hadCamera);
  const Rgb top = RowMean(p, 0);
  EXPECT_GT(top.b, top.r + 60);
}

}  // namespace

namespace {

TEST_F(WindowRenderTest, FullScreenToggleGoesThroughScreen) {
  AddPlainCamera();
  Run(1);
  // Each toggle is followed by a frame, and only then are the window and Screen compared.
  window_->ToggleFullscreen();
  Run(1);
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_TRUE(engine::Screen::fullScreen());
  // Compared with the drawable rather than a fixed number, because the full-screen size depends on
  // the display.
  EXPECT_EQ(engine::Screen::width(), window_->drawableWidth());
  window_->ToggleFullscreen();
  Run(1);
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_FALSE(engine::Screen::fullScreen());
  EXPECT_EQ(window_->drawableWidth(), kWidth) << "back to the windowed size";
  EXPECT_EQ(window_->drawableHeight(), kHeight);
}

}  // namespace
