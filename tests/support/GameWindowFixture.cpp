#include "tests/support/GameWindowFixture.h"

#include <cstdlib>
#include <string>

#include "content/Scenes.h"
#include "engine/platform/Prefs.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"
#include "game/LevelSets.h"
#include "game/menus/loading.h"
#include "tests/support/GlDriver.h"

namespace testsupport {

void GameWindowTest::SetUp() {
  EngineTest::SetUp();
  // No display is needed: the offscreen driver renders through EGL on Mesa.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  KeepGlDriverLoaded();
  app::Options options;
  options.width = kWidth;
  options.height = kHeight;
  std::string error;
  game_ = app::WindowedGame::Open(options, error);
  // No skip: install-deps.sh puts Mesa's offscreen driver on every machine that runs the
  // suite, so a window that does not open is a fault to see.
  ASSERT_NE(game_, nullptr) << "no OpenGL window with SDL's offscreen driver: " << error;
  engine_ = &engine::Engine::Get();
  game_->loop().SetFixedFrameTime(kStep);
  game_->loop().SetPacing(false);
  game_->loop().AddBeforePresent([this] {
    if (capture_) picture_ = game_->window().Capture();
  });
}

void GameWindowTest::TearDown() {
  game_.reset();
  EngineTest::TearDown();
}

void GameWindowTest::OpenMenuAsAReturningPlayer() {
  game::loading::splashShownOnce = true;
  engine::Prefs::SetInt("showConsent", 1);
  engine::Prefs::SetInt("FirstDailyReward", 1);
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kMenuScene);
}

engine::Picture GameWindowTest::Run(int frames) {
  picture_ = {};
  if (!game_) return picture_;
  for (int i = 1; i <= frames; ++i) {
    capture_ = i == frames;
    EXPECT_TRUE(game_->loop().Step()) << "the loop ended at frame " << i;
  }
  capture_ = false;
  return picture_;
}

std::filesystem::path GameWindowTest::OutputFolder() {
  auto dir = std::filesystem::path(FLUME_BINARY_DIR) / "render-test";
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport
