#include "app/AutoplayWindow.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/WindowedGame.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/window/PlatformLoop.h"
#include "game/autopilot/Autopilot.h"
#include "game/services/AdsManager.h"
#include "game/services/LocalTestAds.h"

namespace app {

namespace {

constexpr float kFrameTime = 1.0f / 120.0f;

// As fast as the machine draws: a look at a level.
int RaceToScreenshot(const Options& options, int scene, WindowedGame& g) {
  // Loads the scene itself because this path never calls the race callback, which would otherwise
  // load it and print the report.
  engine::PlatformLoop& loop = g.loop();
  loop.SetFixedFrameTime(kFrameTime);
  loop.SetPacing(false);
  engine::Engine::Get().LoadScene(scene);
  game::Autopilot pilot;
  // The lower bound keeps one frame to save when --exit-after is 0 or shorter than a frame.
  const int frames = std::max(1, static_cast<int>(options.exitAfter.value_or(1.0) / kFrameTime));
  return StepAndSaveFrame(loop, g.window(), frames, *options.screenshot, [&] { pilot.Drive(); });
}

}  // namespace

std::optional<int> RunAutoplayInWindow(const Options& options, int scene, const RaceOn& race) {
  std::string error;
  std::unique_ptr<WindowedGame> g = WindowedGame::Open(options, error);
  if (!g) {
    engine::LogError("Autoplay: no window (" + error + "); racing headless");
    return std::nullopt;
  }
  if (engine::DeviceAudioBackend::Install()) content::SoundBank::PrepareInBackground();
  game::AdsManager::SetNetworks(std::make_shared<game::LocalTestAds>("Admob", false),
                                std::make_shared<game::LocalTestAds>("EngineAds", true));
  engine::PlatformLoop& loop = g->loop();
  // The callback sees the window only through loop.Step(), whose false result ends the race as
  // "window_closed".
  const int code = options.screenshot ? RaceToScreenshot(options, scene, *g)
                                      : race([&loop] { return loop.Step(); });
  engine::Engine::Get().SendApplicationQuit();
  return code;
}

}  // namespace app
