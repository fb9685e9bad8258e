// Frame times of the renderer's stand-in race course (a few hundred primitives) in a
// real window. Uses SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
//   bench_render_scene [--frames N] [--quality 0|1|2] [--width W] [--height H]
//                      [--grading 0|1] [--rain 0|1]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/RenderTestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenEffects.h"
#include "engine/window/FrameStats.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"

namespace {

struct BenchOptions {
  int frames = 600;
  int quality = 2;
  int width = 1280;
  int height = 720;
  bool grading = false;
  bool rain = false;
};

// Reads the arguments as flag and value pairs, so a flag without its value is not reached by the
// loop and is left to the final check. Text that is not a number becomes 0 in atoi: "--frames abc"
// is then refused as not positive, while "--quality abc" simply selects 0, as quality has no range
// check here.
bool Parse(int argc, char** argv, BenchOptions& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const int v = std::atoi(argv[i + 1]);
    const std::string key = argv[i];
    if (key == "--frames") {
      o.frames = v;
    } else if (key == "--quality") {
      o.quality = v;
    } else if (key == "--width") {
      o.width = v;
    } else if (key == "--height") {
      o.height = v;
    } else if (key == "--grading") {
      o.grading = v != 0;
    } else if (key == "--rain") {
      o.rain = v != 0;
    } else {
      return false;
    }
  }
  // argc counts the program name too, so complete pairs leave it odd. A lone "--frames" gives argc
  // 2: the loop does not run and this test refuses the line.
  return argc % 2 == 1 && o.frames > 0 && o.width > 0 && o.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
  BenchOptions o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: %s [--frames N] [--quality 0|1|2] [--width W] [--height H] [--grading 0|1] "
        "[--rain 0|1]\n",
        argv[0]);
    return 2;
  }
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::SetLogToStderr(false);
  engine::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  std::string error;
  auto window = engine::Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "bench_render_scene: %s\n", error.c_str());
    return 1;
  }
  engine::Engine& e = engine::Engine::Get();
  auto& renderer = e.GetSystem<engine::Renderer>();
  engine::QualitySettings::SetQualityLevel(o.quality);
  auto& fx = engine::ScreenEffects::Current();
  fx.colorGrading = o.grading;
  // Set whether or not grading was asked for, so the two grading runs differ in the colorGrading
  // switch alone.
  fx.saturation = 0.8f;
  fx.rainFade = o.rain ? 1.0f : 0.0f;
  e.RegisterScene(rendertest::kRenderTestSceneIndex, "RenderTest",
                  rendertest::BuildRenderTestScene);
  e.LoadScene(rendertest::kRenderTestSceneIndex);
  engine::PlatformLoop loop(*window);
  loop.SetPacing(false);
  loop.SetSyncEachFrame(true);
  for (int i = 0; i < 10; ++i) loop.Step();  // shader builds and first uploads

  std::vector<double> times;
  // The frame count is tested first, so no step runs beyond those asked for. A step that returns
  // false ends the run early, leaving fewer times than o.frames; the report therefore prints the
  // summary's own count.
  for (int i = 0; i < o.frames && loop.Step(); ++i) times.push_back(loop.lastWorkMilliseconds());
  const engine::FrameStats s = engine::SummariseFrameTimes(times);
  const engine::RenderStats& r = renderer.stats();
  std::printf("%s on %s\n", window->glVersion().c_str(), window->glRenderer().c_str());
  std::printf(
      "render test course: %d renderers (%d drawn, %d outside the view) in %d draws, %d "
      "triangles; %dx%d window, offscreen %dx%d with %d sample(s), quality %d\n",
      rendertest::CountRenderers(), r.objectsDrawn, r.objectsCulled, r.drawCalls, r.triangles,
      o.width, o.height, r.targetWidth, r.targetHeight, r.samples, r.qualityLevel);
  std::printf("%d frames: median %.2f ms, 99th percentile %.2f ms, mean %.2f ms, worst %.2f ms\n",
              s.frames, s.median, s.p99, s.mean, s.worst);
  // The window and the loop are locals destroyed on return, so the engine is reset while both
  // still exist. The references taken from the engine above must not be used after this.
  engine::Engine::Reset();
  return 0;
}
