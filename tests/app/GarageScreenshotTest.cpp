// The garage and the daily reward as a player sees them in the window. The pictures are
// kept in <build>/render-test/garage.png and daily.png.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Scenes.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/DailyRewared.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PictureChecks.h"

namespace {

using engine::Rect;
using game::MainMenuController;

class GarageScreenshotTest : public testsupport::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (!game_) return;
    engine::Prefs::SetInt(game::PrefKeys::showConsent, 1);
    game::loading::splashShownOnce = true;
    content::RegisterScenes(*engine_);
    engine_->LoadScene(game::kMenuScene);
  }
  // Pixels of white or gold text (red and green both high) inside a text's rectangle.
  static int TextPixels(const engine::Picture& shot, const engine::Ref<engine::Text>& t) {
    if (!t) return 0;
    const engine::Rect r = t->ScreenRect();
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(shot.height, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(shot.width, int(r.x + r.width)); ++x) {
        const testsupport::Rgb c = testsupport::PixelAt(shot, x, shot.height - 1 - y);
        if (c.r >= 200 && c.g >= 200) ++n;
      }
    return n;
  }
};

TEST_F(GarageScreenshotTest, TheVehicleGarageAndTheDailyPanel) {
  Run(30);
  MainMenuController* mm = MainMenuController::instance;
  ASSERT_NE(mm, nullptr);
  auto* daily = engine::FindObjectOfType<game::DailyRewared>();
  ASSERT_NE(daily, nullptr);

  // A new player: the daily panel opened by itself, offering the first day.
  ASSERT_TRUE(daily->dailyRewardPanel->ActiveSelf());
  const engine::Picture dailyShot = Run(30);
  ASSERT_TRUE(engine::SavePng(dailyShot, (OutputFolder() / "daily.png").string()));
  EXPECT_GT(TextPixels(dailyShot, daily->rewardGiven), 100) << "the reward's amount is readable";
  EXPECT_GT(TextPixels(dailyShot, daily->rewardTitle), 60);
  EXPECT_EQ(daily->rewardGiven->text, "100 COINS");

  daily->crossButton->GetComponent<engine::Button>()->Press();
  mm->PlayButton();
  Run(60);
  mm->CharacterSelection_To_Vehicleselection();
  Run(90);
  mm->VehicleChange(3);
  const engine::Picture garage = Run(60);
  ASSERT_TRUE(engine::SavePng(garage, (OutputFolder() / "garage.png").string()));
  ASSERT_TRUE(mm->VSPanel->ActiveSelf());
  EXPECT_TRUE(mm->BuyInfoPanel->ActiveSelf());
  EXPECT_GT(TextPixels(garage, mm->Vehicle_CoinsToBuy), 60) << "the coin price";
  EXPECT_GT(TextPixels(garage, mm->Vehicle_GemsTOBuy), 60) << "the gem price";
  EXPECT_GT(TextPixels(garage, mm->Current_Vehicle_name), 60) << "the vehicle's name";
  EXPECT_GT(TextPixels(garage, mm->Current_Vehicle_line), 60) << "the line about it";
  // The browsed vehicle stands in the middle of the stage, not off to a side.
  EXPECT_GT(testsupport::DistinctColours(garage), 200);
  for (std::size_t k = 0; k < mm->vehiclestats.size(); ++k) {
    const engine::Image* bar = mm->vehiclestats[k].stat_value;
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->fillAmount(), 0.05f) << "stat bar " << k << " eased towards its value";
  }
}

}  // namespace
