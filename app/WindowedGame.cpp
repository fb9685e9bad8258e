#include "app/WindowedGame.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/window/FrameStats.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"
#include "game/Game.h"

namespace app {

namespace {

constexpr float kScreenshotStep = 1.0f / 60.0f;
constexpr double kDefaultScreenshotSeconds = 1.0;
// Frames before the benchmark starts counting: shader builds and first uploads.
constexpr int kBenchWarmUpFrames = 10;

int RunScreenshot(engine::PlatformLoop& loop, engine::Window& window, const std::string& path,
                  double seconds) {
  // Fixed steps, so the picture is the same however fast the machine draws.
  loop.SetFixedFrameTime(kScreenshotStep);
  loop.SetPacing(false);
  const int frames = std::max(1, static_cast<int>(std::ceil(seconds / kScreenshotStep - 1e-6)));
  engine::Picture last;
  bool captureNow = false;
  loop.AddBeforePresent([&] {
    if (captureNow) last = window.Capture();
  });
  for (int i = 1; i <= frames; ++i) {
    captureNow = i == frames;
    if (!loop.Step()) break;
  }
  if (last.empty()) {
    std::cerr << "flume: the window closed before the screenshot was taken\n";
    return 1;
  }
  if (!engine::SavePng(last, path)) {
    std::cerr << "flume: cannot write the screenshot to " << path << '\n';
    return 1;
  }
  std::cout << "screenshot " << last.width << "x" << last.height << " saved to " << path << '\n';
  return 0;
}

int RunBench(engine::PlatformLoop& loop, int frames) {
  loop.SetPacing(false);
  loop.SetSyncEachFrame(true);
  for (int i = 0; i < kBenchWarmUpFrames; ++i)
    if (!loop.Step()) return 1;
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames && loop.Step(); ++i) times.push_back(loop.lastWorkMilliseconds());
  const engine::FrameStats s = engine::SummariseFrameTimes(times);
  const engine::RenderStats& r = engine::Engine::Get().GetSystem<engine::Renderer>().stats();
  std::printf(
      "bench: %d frames at %dx%d, quality %s, %d draws: median %.2f ms, 99th percentile %.2f "
      "ms (mean %.2f, worst %.2f)\n",
      s.frames, engine::Screen::width(), engine::Screen::height(),
      engine::QualitySettings::names()[static_cast<std::size_t>(r.qualityLevel)].c_str(),
      r.drawCalls, s.median, s.p99, s.mean, s.worst);
  return s.frames == frames ? 0 : 1;
}

void RunFor(engine::PlatformLoop& loop, double seconds) {
  while (engine::Time::unscaledTime() < seconds && loop.Step()) {
  }
}

}  // namespace

int RunWindowed(const Options& options, int scene) {
  engine::WindowOptions wo;
  wo.title = game::GameTitle();
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(wo, error);
  if (!window) {
    std::cerr << "flume: " << error << '\n';
    return 1;
  }
  engine::Engine& e = engine::Engine::Get();
  e.GetSystem<engine::Renderer>();
  // Without a sound device the game runs silent on the null backend.
  engine::MixerAudioBackend::Install();
  engine::PlatformLoop loop(*window);
  e.LoadScene(scene);

  int code = 0;
  if (options.benchFrames)
    code = RunBench(loop, *options.benchFrames);
  else if (options.screenshot)
    code = RunScreenshot(loop, *window, *options.screenshot,
                         options.exitAfter.value_or(kDefaultScreenshotSeconds));
  else if (options.exitAfter)
    RunFor(loop, *options.exitAfter);
  else
    loop.Run();

  engine::Engine::Get().SendApplicationQuit();
  // Drop the systems while the window's GL context still exists.
  engine::Engine::Reset();
  return code;
}

}  // namespace app
