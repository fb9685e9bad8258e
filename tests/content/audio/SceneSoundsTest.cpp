/*
 * Loads the race scene and checks that its sound objects are wired up: the listener sits on the
 * main camera, the HUD has its source and named clips, and each checkpoint has a source that is
 * silent at first. The fixture registers the scenes before loading one by number, then runs a
 * frame so that the tests can look up live objects.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/menus/MainMenuController.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "tests/support/EngineFixture.h"

namespace {

class SceneSoundsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterScenes(*engine_);
    engine_->LoadScene(1);
    Frames(1);
  }
};

TEST_F(SceneSoundsTest, RaceHearsFromTheCameraAndTheHudHasItsClips) {
  auto* listener = engine_->GetSystem<engine::AudioSystem>().listener();
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(listener->gameObject()->CompareTag("MainCamera"));

  game::UIController* ui = engine_->FindObjectOfType<game::UIController>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->audioSource);
  EXPECT_FALSE(ui->audioSource->isPlaying()) << "the HUD is quiet until it has something to say";
  ASSERT_NE(ui->tickSound, nullptr);
  EXPECT_EQ(ui->tickSound->name(), "tick");
  ASSERT_NE(ui->Button_Sound, nullptr);
  EXPECT_EQ(ui->Button_Sound->name(), "click");
  EXPECT_TRUE(ui->tickSound->hasSamples());
}

TEST_F(SceneSoundsTest, CheckpointsChimeOnlyWhenPassed) {
  Frames(1);  // checkpoints placed during the first frame start in the next
  auto checkpoints = engine_->FindObjectsOfType<game::Checkpoint>();
  ASSERT_FALSE(checkpoints.empty()) << "the course has at least its start line";
  // Every checkpoint is checked before one is played, so the silence seen here is the state the
  // scene starts in.
  for (game::Checkpoint* cp : checkpoints) {
    ASSERT_TRUE(cp->audioSource) << cp->gameObject()->name();
    ASSERT_NE(cp->audioSource->clip, nullptr);
    EXPECT_EQ(cp->audioSource->clip->name(), "checkpoint");
    EXPECT_FALSE(cp->audioSource->isPlaying());
  }
  // Play is called directly on the source, so this covers the source and its clip and not the pass
  // through the checkpoint that would trigger it.
  checkpoints.front()->audioSource->Play();
  EXPECT_TRUE(checkpoints.front()->audioSource->isPlaying());
}

}  // namespace
