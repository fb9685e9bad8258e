#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::BodyTrigger;
using game::PlayerMove;

class RideTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterScenes(*engine_);
  }
};

// A rider who only holds the throttle gets from the start pool to the finish line.
// The levels chosen ride every kind of middle segment: bystanders and plank
// bridges, gap jumps and waves, ramps and coin runs, waterfalls and slides.
TEST_F(RideTest, AThrottleHoldingRiderReachesTheFinish) {
  for (int level : {4, 7, 13, 17}) {
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
    engine_->LoadScene(1);
    BodyTrigger::finish = false;
    PlayerMove::crash = false;
    engine::Input::SetVirtualAxis("Vertical", 1.0f);
    int frames = 0;
    for (; frames < 120 * 60 && !BodyTrigger::finish && !PlayerMove::crash; ++frames) Frames(1);
    game::GameManager* gm = game::GameManager::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->mainPlayer);
    const float z = gm->mainPlayer->transform()->position().z;
    EXPECT_TRUE(BodyTrigger::finish) << "level " << level << " stopped at z " << z;
    EXPECT_FALSE(PlayerMove::crash) << "level " << level << " crashed at z " << z;
    EXPECT_FALSE(PlayerMove::isControllable) << "level " << level;
    EXPECT_GT(gm->gameplayCoinsCollected, 0) << "level " << level;
  }
}

// Throttle and a flip held together on level 1, which has no ramp: the hull may
// nose up on the water but tumbles into no flips, and never lies stuck capsized.
TEST_F(RideTest, ThrottleAndFlipHeldOnFlatWaterMakeNoFlips) {
  engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
  engine_->LoadScene(1);
  PlayerMove::score = 0;
  engine::Input::SetVirtualAxis("Vertical", 1.0f);
  engine::Input::SetVirtualAxis("Horizontal", -1.0f);
  float capsized = 0.0f;  // longest stretch upside down on the water, in seconds
  for (int frame = 0; frame < 120 * 20 && !BodyTrigger::finish && !PlayerMove::crashed; ++frame) {
    Frames(1);
    const PlayerMove* p = game::GameManager::instance->mainPlayer.get();
    if (!p) continue;
    const bool upsideDown = !p->inAir && p->transform()->up().y < 0.0f;
    capsized = upsideDown ? capsized + 1.0f / 120.0f : 0.0f;
    ASSERT_LT(capsized, PlayerMove::kCapsizeSeconds + 0.1f) << "stuck capsized";
  }
  engine::Input::SetVirtualAxis("Horizontal", 0.0f);
  EXPECT_LE(PlayerMove::score, 200) << "at most one flip's points";
}

}  // namespace
