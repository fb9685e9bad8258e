/*
 * Rides a short career race in the real scene, replays it and checks that the replay gives back
 * what it borrows: the vehicle's renderers, the race camera and the result panel. The fixture
 * makes the recording by holding the throttle, so each test starts from a running race with about
 * two seconds of poses. The main test freezes the result screen, opens the replay through its
 * button, compares the moving copy with the recorded poses and closes it with Escape.
 */
#include "game/ghost/RaceReplay.h"

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/StateDrivenCamera.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/ghost/GhostKeeper.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::RaceReplay;

class RaceReplayTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The seed is static, so a value set by an earlier test would still be there; it is cleared
    // before the race scene loads.
    game::GhostKeeper::requestedSeed.reset();
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
    engine_->LoadScene(game::kCareerRaceScene);
    // The countdown, then two seconds of the race under full throttle.
    Frames(4 * 120 + 10);
    engine::Input::SetKey(engine::KeyCode::W, true);
    Frames(2 * 120);
    engine::Input::SetKey(engine::KeyCode::W, false);
  }
  // Counts enabled renderers instead of checking one, so that hiding reads as zero and restoring
  // as exactly the number seen before.
  static int ShownRenderers(engine::GameObject* root) {
    int n = 0;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>())
      n += r->IsEnabled() ? 1 : 0;
    return n;
  }
};

TEST_F(RaceReplayTest, ReplayPlaysTheRunJustRiddenAndCloseReturnsToTheResult) {
  game::GameManager* gm = game::GameManager::instance;
  game::UIController* ui = game::UIController::instance;
  RaceReplay* replay = RaceReplay::instance;
  ASSERT_TRUE(gm && ui && replay && gm->mainPlayer);
  const auto& recording = game::GhostKeeper::instance->recording();
  // Two seconds at 30 samples a second give about 60 poses; 55 leaves room for sample timing. The
  // comparison further down also needs index 30 to exist.
  ASSERT_GE(recording.poses.size(), 55u) << "30 samples a second of the race";
  EXPECT_GT(recording.poses.back().position.z, recording.poses.front().position.z + 5.0f)
      << "the vehicle went forward";

  // The result screen, frozen, as a completed race leaves it.
  gm->LevelComplete(0.0f);
  Frames(2);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(ui->levelCompletePanel->ActiveSelf());
  engine::Transform* button = ui->ResultPopUp->transform()->FindDeep("ReplayButton");
  ASSERT_NE(button, nullptr) << "the result screen offers REPLAY";
  engine::GameObject* player = gm->mainPlayer->gameObject();
  const int shown = ShownRenderers(player);
  ASSERT_GT(shown, 0);
  auto* rig = gm->bikeVirtualCamAnimator->GetComponent<engine::StateDrivenCamera>();
  // Kept as a bare address for comparison: the camera must follow something else while the replay
  // is open and this same transform again afterwards.
  const engine::Transform* follow = rig->follow.get();

  button->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_TRUE(replay->isOpen());
  EXPECT_FALSE(ui->levelCompletePanel->ActiveSelf());
  EXPECT_TRUE(replay->overlay->ActiveSelf());
  EXPECT_EQ(ShownRenderers(player), 0) << "the race's own vehicle stands hidden";
  engine::GameObject* copy = engine::Engine::Get().Find("Replay");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(rig->follow.get(), follow) << "the race camera films the replay";

  // At real speed although the race stands frozen: a second in, the copy is where the
  // run was a second after its start.
  Frames(120);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_NEAR(replay->clock(), 1.0f, 0.02f);
  // 120 default frames last one second, and at 30 samples a second that is pose 30.
  const game::GhostPose& second = recording.poses[30];
  EXPECT_NEAR(copy->transform()->position().z, second.position.z, 0.5f);
  EXPECT_NE(replay->clockText->text.find(" / "), std::string::npos);

  // One press must do one thing. The checks after it prove that the replay closed and that the
  // race did not also take the key as a request to pause.
  engine::Input::SetKey(engine::KeyCode::Escape, true);
  Frames(1);
  engine::Input::SetKey(engine::KeyCode::Escape, false);
  Frames(1);
  EXPECT_FALSE(replay->isOpen());
  EXPECT_TRUE(ui->levelCompletePanel->ActiveSelf()) << "back on the result screen";
  EXPECT_FALSE(replay->overlay->ActiveSelf());
  EXPECT_EQ(ShownRenderers(player), shown);
  EXPECT_EQ(rig->follow.get(), follow);
  EXPECT_FALSE(ui->pausePanel->ActiveSelf()) << "Escape closed the replay, it paused nothing";
}

TEST_F(RaceReplayTest, TheCrashOffersOfferReplayToo) {
  game::UIController* ui = game::UIController::instance;
  ASSERT_NE(ui, nullptr);
  for (const auto& offer : {ui->restartGameOver_Panel, ui->goToCheckpoint_RewardedVideoPanel})
    EXPECT_NE(offer->transform()->FindDeep("ReplayButton"), nullptr) << offer->name();
}

}  // namespace
