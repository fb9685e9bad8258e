#include "app/WindowedGame.h"

#include "app/StartChecks.h"
#include "app/WindowPlacement.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#include "app/QualityProbe.h"
#include "content/Scenes.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/window/DesktopPlatform.h"
#include "engine/window/FrameStats.h"
#include "engine/window/InputBackend.h"
#include "engine/window/MessageBox.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"
#include "game/Game.h"
#include "game/LevelSets.h"
#include "game/menus/FrameHeights.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/LocalTestAds.h"

namespace app {

int StepAndSaveFrame(engine::PlatformLoop& loop, engine::Window& window, int frames,
                     const std::string& path, const std::function<void()>& beforeEachStep) {
  engine::Picture last;
  bool captureNow = false;
  loop.AddBeforePresent([&] {
    if (captureNow) last = window.Capture();
  });
  for (int i = 1; i <= frames; ++i) {
    if (beforeEachStep) beforeEachStep();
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
  return StepAndSaveFrame(loop, window, frames, path);
}

double ProcessCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

int RunBench(engine::PlatformLoop& loop, int frames) {
  loop.SetPacing(false);
  loop.SetSyncEachFrame(true);
  for (int i = 0; i < kBenchWarmUpFrames; ++i)
    if (!loop.Step()) return 1;
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(frames));
  const double cpuStart = ProcessCpuMilliseconds();
  for (int i = 0; i < frames && loop.Step(); ++i) times.push_back(loop.lastWorkMilliseconds());
  // Every thread's CPU time (the software renderer's included): on a shared machine it
  // moves far less than the wall clock does.
  const double cpuPerFrame =
      times.empty() ? 0.0
                    : (ProcessCpuMilliseconds() - cpuStart) / static_cast<double>(times.size());
  const engine::FrameStats s = engine::SummariseFrameTimes(times);
  engine::Engine& e = engine::Engine::Get();
  const engine::RenderStats& r = e.GetSystem<engine::Renderer>().stats();
  const auto* ui = e.FindSystem<engine::UiRenderer>();
  const int uiItems = ui ? ui->stats().items : 0;
  std::printf(
      "bench: %d frames at %dx%d (3D frame %dx%d), quality %s, %d draws, %d UI items: median "
      "%.2f ms, 99th percentile %.2f ms (mean %.2f, worst %.2f); CPU %.2f ms a frame\n",
      s.frames, engine::Screen::width(), engine::Screen::height(), r.targetWidth, r.targetHeight,
      engine::QualitySettings::names()[static_cast<std::size_t>(r.qualityLevel)].c_str(),
      r.drawCalls, uiItems, s.median, s.p99, s.mean, s.worst, cpuPerFrame);
  return s.frames == frames ? 0 : 1;
}

// One frame, then the measurement SETTINGS' AUTO asked for, if it did.
bool StepAndMeasureOnRequest(engine::PlatformLoop& loop) {
  if (!loop.Step()) return false;
  if (std::exchange(game::QualityMeasureRequested(), false)) MeasureQualityBehindSplash(loop);
  return true;
}

void RunFor(engine::PlatformLoop& loop, double seconds) {
  while (engine::Time::unscaledTime() < seconds && StepAndMeasureOnRequest(loop)) {
  }
}

}  // namespace

std::unique_ptr<WindowedGame> WindowedGame::Open(const Options& options, std::string& error) {
  engine::WindowOptions wo;
  wo.title = game::GameTitle();
  RestoreWindowOptions(options, wo);
  std::unique_ptr<WindowedGame> g(new WindowedGame());
  g->window_ = engine::Window::Open(wo, error);
  if (!g->window_) return nullptr;
  engine::Engine& e = engine::Engine::Get();
  e.GetSystem<engine::Renderer>();
  if (!options.noUi) e.GetSystem<engine::UiRenderer>();
  e.GetSystem<engine::OverUiRenderer>();
  g->loop_ = std::make_unique<engine::PlatformLoop>(*g->window_);
  g->input_ = std::make_unique<engine::InputBackend>();
  g->input_->Attach(*g->loop_);
  g->platform_ = std::make_unique<engine::DesktopPlatform>(*g->loop_, *g->window_);
  return g;
}

WindowedGame::~WindowedGame() {
  platform_.reset();
  input_.reset();
  loop_.reset();
  // The renderers free their GL objects while the window's context still exists.
  engine::Engine::Reset();
  window_.reset();
}

int RunWindowed(const Options& options, int scene) {
  std::string error;
  std::unique_ptr<WindowedGame> g = WindowedGame::Open(options, error);
  if (!g) {
    // Started from the desktop there is no terminal: say it where it can be seen.
    ReportStartFault(&engine::ShowErrorMessageBox, "The game's window could not open: " + error);
    return 1;
  }
  engine::PlatformLoop& loop = g->loop();
  // The very first start (no choice stored, none given) measures which quality this
  // machine holds 60 fps at, behind the splash; benchmarks and screenshots never do.
  const bool measureQuality = scene == game::kMenuScene && !options.quality &&
                              !options.benchFrames && !options.screenshot &&
                              !engine::Prefs::HasKey(game::PrefKeys::Graphics);
  // Without a sound device the game runs silent on the null backend.
  if (engine::DeviceAudioBackend::Install()) content::SoundBank::PrepareInBackground();
  // The desktop's ad networks are local, clearly labelled test ads.
  game::AdsManager::SetNetworks(std::make_shared<game::LocalTestAds>("Admob", false),
                                std::make_shared<game::LocalTestAds>("EngineAds", true));
  engine::Engine::Get().LoadScene(scene);
  if (measureQuality) MeasureQualityBehindSplash(loop);

  int code = 0;
  if (options.benchFrames) {
    // A benchmark of what shows after a while (the menu once the splash lifted).
    if (options.exitAfter) RunFor(loop, *options.exitAfter);
    code = RunBench(loop, *options.benchFrames);
  } else if (options.screenshot)
    code = RunScreenshot(loop, g->window(), *options.screenshot,
                         options.exitAfter.value_or(kDefaultScreenshotSeconds));
  else if (options.exitAfter)
    RunFor(loop, *options.exitAfter);
  else
    while (StepAndMeasureOnRequest(loop)) {
    }

  // Tool runs (screenshots, benchmarks) leave the player's window as it was.
  if (!options.screenshot && !options.benchFrames) RememberWindow(options, g->window());
  // Leaving the game is going to the background too (the daily reminder is set then).
  g->platform().SendQuit();
  return code;
}

}  // namespace app
