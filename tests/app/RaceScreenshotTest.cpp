// A race as the player sees it in the window: the course under the HUD and the
// on-screen controls. The picture is kept in <build>/render-test/race.png.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PictureChecks.h"

namespace {

using engine::Rect;
using testsupport::MeanDifference;

class RaceScreenshotTest : public testsupport::GameWindowTest {
 protected:
  // The level preference is written before LoadScene, so the race scene finds it already set when
  // it starts. When game_ is null the set-up stops before it touches the engine.
  void SetUp() override {
    GameWindowTest::SetUp();
    if (!game_) return;
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
    engine_->LoadScene(game::kCareerRaceScene);
  }

  // Gives an empty rectangle both for a missing object and for one without an Image, so one check
  // of the width at the caller catches either case.
  static Rect RectOf(const std::string& name) {
    engine::GameObject* g = engine::Engine::Get().Find(name);
    if (!g) return {};
    auto* graphic = g->GetComponent<engine::Image>();
    return graphic ? graphic->ScreenRect() : Rect{};
  }
};

TEST_F(RaceScreenshotTest, TheRaceShowsTheCourseTheHudAndTheControls) {
  const engine::Picture shot = Run(180);  // three seconds of game time
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  ASSERT_TRUE(engine::SavePng(shot, (OutputFolder() / "race.png").string()));
  EXPECT_TRUE(engine_->GetSystem<engine::Renderer>().stats().hadCamera);
  EXPECT_GT(testsupport::DistinctColours(shot), 200) << "a scene, not a flat frame";
  const engine::UiRenderStats& ui = engine_->GetSystem<engine::UiRenderer>().stats();
  ASSERT_TRUE(ui.fontReady) << "DejaVuSans.ttf is not in the font folders";
  EXPECT_GT(ui.items, 10);

  game::UIController* hud = game::UIController::instance;
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->gameplayTimerText);
  const Rect timer = hud->gameplayTimerText->ScreenRect();
  EXPECT_GT(testsupport::BrightPixels(shot, timer, 220), 300) << "the timer's digits";

  // The same moment without the race canvas: only the HUD's places change.
  engine::Time::SetTimeScale(0.0f);
  // Taken anew with game time stopped, because shot comes from a race still in motion. With the
  // scene at rest the canvas is the only thing that differs between the two pictures.
  const engine::Picture withHud = Run(2);
  engine::Canvas* canvas = hud->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // Only the component is switched off. The controls stay in the scene, and RectOf still has to
  // find them below.
  canvas->SetEnabled(false);
  const engine::Picture without = Run(1);
  ASSERT_TRUE(engine::SavePng(without, (OutputFolder() / "race-no-hud.png").string()));
  EXPECT_GT(MeanDifference(withHud, without, timer), 20.0) << "the timer is not the 3D frame";
  for (const char* control :
       {"ThrottleButton", "ReverseButton", "FlipBackButton", "FlipForwardButton"}) {
    const Rect r = RectOf(control);
    // An empty rectangle leaves nothing to compare, so a missing control ends the test here, under
    // its name.
    ASSERT_GT(r.width, 0.0f) << control;
    EXPECT_GT(MeanDifference(withHud, without, r), 8.0) << control << " is drawn";
  }
  // The opposite check: x 440 to 840 and y 200 to 400 must look nearly the same with and without
  // the canvas.
  EXPECT_LT(MeanDifference(withHud, without, {440, 200, 400, 200}), 1.0)
      << "the middle of the course stays clear of the HUD";
  // The time scale is static, so it is put back for whatever runs next in this process.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
