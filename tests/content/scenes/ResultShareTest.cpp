#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/ScreenCapture.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/RecordingAdNetwork.h"
#include "game/services/ShareScreenShot.h"
#include "game/services/ShareSheet.h"
#include "tests/support/EngineFixture.h"

namespace {

// The career race's result screen with a fake screen and an ad network that always has
// an interstitial ready.
class ResultShareTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    admob = std::make_shared<game::RecordingAdNetwork>();
    admob->interstitialReady = true;
    game::AdsManager::SetNetworks(admob, nullptr);
    sheet = std::make_shared<game::RecordingShareSheet>();
    game::Sharing::SetSheet(sheet);
    auto fake = std::make_unique<engine::FakeScreenCapture>();
    // The raw pointer is taken before the move, which hands ownership to ScreenCapture. It is only
    // for reading and must not be deleted here.
    capture = fake.get();
    engine::ScreenCapture::Use(std::move(fake));
    engine::Screen::ReportSize(320, 180);
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
    engine_->LoadScene(1);
    Frames(3);
  }
  void TearDown() override {
    game::AdsManager::SetNetworks(nullptr, nullptr);
    game::Sharing::SetSheet(nullptr);
    // The ad leaves the time scale at 0, so it is set back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
    EngineTest::TearDown();
  }
  std::shared_ptr<game::RecordingAdNetwork> admob;
  std::shared_ptr<game::RecordingShareSheet> sheet;
  engine::FakeScreenCapture* capture = nullptr;
};

TEST_F(ResultShareTest, TheResultIsCapturedBeforeItsAdAndSharedWithThePicture) {
  game::GameManager::instance->LevelComplete(0.0f);
  std::size_t readsWhenTheAdShowed = 0;
  // Running one frame at a time makes the stored count the number of reads in the very frame the
  // ad appeared. The loop gives up after 960 frames, and the check below then fails.
  for (int frame = 0; frame < 8 * 120 && admob->Count("ShowInterstitial") == 0; ++frame) {
    Frames(1);
    readsWhenTheAdShowed = capture->reads.size();
  }
  ASSERT_EQ(admob->Count("ShowInterstitial"), 1);
  // The square and the whole screen, both taken before the ad covered the result.
  EXPECT_EQ(readsWhenTheAdShowed, 2u);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Sharing is asked for while time still stands at 0, so it must not depend on game time passing.
  game::ShareScreenShot::instance->Share_screen_shot();
  Frames(2);
  ASSERT_EQ(sheet->shares.size(), 1u);
  EXPECT_FALSE(sheet->shares[0].filePath.empty());
  EXPECT_TRUE(game::ShareScreenShot::instance->SSTaken);
}

}  // namespace
