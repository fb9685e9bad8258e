#pragma once

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/services/ConsentScript.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

// The game's own menu scene, loaded as the application loads it. By default the
// consent question was answered and the splash has shown in this run, so the
// menu is up after a frame; tests of the start-up clear those first.
class MenuSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::loading::splashShownOnce = true;
    engine::Prefs::SetInt("showConsent", 1);
    content::RegisterScenes(*engine_);
    // The first start writes a fresh save file and resets the unlock counters:
    // done here, so the counters a test stores afterwards are the ones it meant.
    engine_->LoadScene(game::kMenuScene);
    Frames(1);
  }
  game::MainMenuController* LoadMenu(int frames = 4) {
    engine_->LoadScene(game::kMenuScene);
    Frames(frames);
    return game::MainMenuController::instance;
  }
  // Frames of game time in seconds (1/120 s each).
  void Seconds(float s) { Frames(static_cast<int>(s * 120.0f + 0.5f)); }
  static bool On(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); }
};

}  // namespace testsupport
