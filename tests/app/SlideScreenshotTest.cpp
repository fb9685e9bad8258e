// A slide and a jet as the player sees them, the autopilot driving. The pictures
// are kept in <build>/render-test/slide.png and jet.png.
#include <gtest/gtest.h>

#include <functional>

#include "content/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/fx/RainDropFilter.h"
#include "engine/platform/Prefs.h"
#include "engine/window/PlatformLoop.h"
#include "game/LevelSets.h"
#include "game/autopilot/Autopilot.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PictureChecks.h"

namespace {

using game::GameManager;

class SlideScreenshotTest : public testsupport::GameWindowTest {
 protected:
  void Race(int level) {
    game::MainMenuController::modeType = 0;
    GameManager::levelsPlayed = 0;
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
    engine_->LoadScene(game::kCareerRaceScene);
  }
  // Races on until `done` holds; false when it did not within the time.
  bool DriveUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      pilot_.Drive();
      if (!game_->loop().Step()) return false;
      if (done()) return true;
    }
    return false;
  }
  void DriveFor(float seconds) {
    DriveUntil([] { return false; }, seconds);
  }
  static game::PlayerMove* Player() {
    return GameManager::instance ? GameManager::instance->mainPlayer.get() : nullptr;
  }

  game::Autopilot pilot_;
};

// Share of the pixels in a rectangle that are the chute's green.
float ChuteShare(const engine::Picture& p, const engine::Rect& r) {
  int green = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x, ++all) {
      const testsupport::Rgb c =
          testsupport::PixelAtScreen(p, static_cast<float>(x), static_cast<float>(y));
      if (c.g > c.r + 60 && c.g > c.b + 20) ++green;
    }
  return all ? static_cast<float>(green) / static_cast<float>(all) : 0.0f;
}

TEST_F(SlideScreenshotTest, ARideInsideAnEnclosedSlide) {
  if (!game_) return;
  Race(11);  // the first middle segment is the enclosed tube
  ASSERT_TRUE(DriveUntil([] { return Player() && Player()->splineActive; }, 20.0f));
  DriveFor(0.8f);
  const engine::Picture shot = Run(1);
  ASSERT_TRUE(engine::SavePng(shot, (OutputFolder() / "slide.png").string()));
  ASSERT_TRUE(Player() && Player()->splineActive);
  EXPECT_TRUE(GameManager::instance->bikeVirtualCamAnimator->GetBool("splineCam"));
  EXPECT_GT(testsupport::DistinctColours(shot), 200);
  // The camera rides inside: the chute fills the lower half around the vehicle.
  EXPECT_GT(ChuteShare(shot, {240, 40, 800, 260}), 0.4f);
}

TEST_F(SlideScreenshotTest, AJetPutsWaterDropsOnTheScreen) {
  if (!game_) return;
  Race(9);  // the first middle segment is the jet run
  auto* drops = GameManager::instance->_CFP_waterSplash.get();
  ASSERT_NE(drops, nullptr);
  ASSERT_TRUE(DriveUntil([drops] { return drops->IsEnabled(); }, 20.0f));
  DriveFor(0.4f);
  engine::Time::SetTimeScale(0.0f);
  const engine::Picture withDrops = Run(2);
  ASSERT_TRUE(engine::SavePng(withDrops, (OutputFolder() / "jet.png").string()));
  EXPECT_GT(drops->EffectiveFade(), 0.0f);
  drops->SetEnabled(false);
  const engine::Picture without = Run(1);
  EXPECT_GT(testsupport::MeanDifference(withDrops, without, {0, 0, 1280, 720}), 0.5)
      << "the drops change the picture";
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
