// The stunt park from the command line: the options that open it, the autopilot's
// ride through it, and how it looks in the window (kept in <build>/render-test).
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/LevelSets.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/race_ui/UIController.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PictureChecks.h"

namespace {

// Builds an argv as main would get it, with the program name first. The pointers lead into the
// strings of args, so the name is inserted before they are taken: a later insert could move the
// strings and leave the pointers dangling.
bool Parse(std::vector<std::string> args, app::Options& out, std::string& error) {
  args.insert(args.begin(), "flume");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(StuntParkOptions, TheAutopilotRidesScene4AndNoOtherScene) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* reason;
  };
  // The first three rows show that scene 4 opens with and without the autopilot. The rest each
  // break one rule, and reason is a fragment of the message that rule must give.
  const Case cases[] = {
      {{"--headless", "--autoplay", "--scene", "4", "--json"}, true, ""},
      {{"--autoplay", "--scene", "4", "--seed", "3"}, true, ""},
      {{"--scene", "4"}, true, ""},
      {{"--autoplay", "--scene", "1"}, false, "--scene cannot be used with --autoplay"},
      {{"--autoplay", "--scene", "4", "--level", "2"}, false, "does not apply to the stunt park"},
      {{"--autoplay", "--scene", "4", "--mode", "career"}, false, "--mode does not apply"},
      {{"--autoplay", "--scene", "4", "--repeat", "3"}, false, "--repeat does not apply"},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_EQ(Parse(c.args, o, error), c.ok) << c.args.back() << ": " << error;
    // An accepted command line has no message to look for.
    if (!c.ok) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
  EXPECT_NE(app::HelpText().find("4 stunt park"), std::string::npos);
}

class StuntParkAutoplayTest : public testsupport::EngineTest {};

TEST_F(StuntParkAutoplayTest, TheAutopilotCompletesTheParkWithAFlip) {
  // Standard error is dropped so that log text cannot end up as the last line read.
  const std::string cmd =
      std::string(FLUME_BINARY_DIR) + "/flume --headless --autoplay --scene 4 --json 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  // Each read replaces the one before, so this ends as the last line printed. That line has to fit
  // into buf, since a longer one would arrive in pieces.
  std::string last;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, p)) last = buf;
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Parsing without exceptions turns bad text into a value that is not an object, and the next
  // check then prints the text itself.
  const nlohmann::json j = nlohmann::json::parse(last, nullptr, false);
  ASSERT_TRUE(j.is_object()) << last;
  EXPECT_EQ(j.value("outcome", ""), "completed") << j.dump();
  EXPECT_EQ(j.value("mode", ""), "stunt_park");
  const int flips = j.value("front_flips", 0) + j.value("back_flips", 0);
  EXPECT_GE(flips, 1) << j.dump();
  // One front flip and two back flips score 150 + 200 = 350. With 20 coins collected the reward on
  // the next line is 370.
  EXPECT_EQ(j.value("score", 0), 150 * j.value("front_flips", 0) + 100 * j.value("back_flips", 0));
  EXPECT_EQ(j.value("rewarded_coins", 0), j.value("coins_collected", 0) + j.value("score", 0));
  for (const char* key : {"level", "race_time", "stars", "frames"})
    EXPECT_TRUE(j.contains(key)) << key;
}

class StuntParkScreenshotTest : public testsupport::GameWindowTest {
 protected:
  // Unlike the career race, the park is loaded without setting a level first.
  void SetUp() override {
    GameWindowTest::SetUp();
    if (!game_) return;
    content::RegisterScenes(*engine_);
    engine_->LoadScene(game::kStuntParkScene);
  }
};

TEST_F(StuntParkScreenshotTest, TheParkShowsTheBikeTheCourseAndTheTouchPanel) {
  const engine::Picture shot = Run(120);
  ASSERT_TRUE(engine::SavePng(shot, (OutputFolder() / "stunt-park.png").string()));
  EXPECT_GT(testsupport::DistinctColours(shot), 200) << "a scene, not a flat frame";
  auto* mc = engine::FindObjectOfType<game::Motorcycle_Controller>();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(mc, nullptr);
  ASSERT_NE(cam, nullptr);
  // The bike stands in the middle third of the picture, on the road.
  const engine::Vec3 bike = cam->WorldToScreenPoint(mc->body->transform()->position());
  // The bounds leave out a quarter of the picture at each edge.
  EXPECT_GT(bike.x, kWidth / 4.0f);
  EXPECT_LT(bike.x, kWidth * 0.75f);
  EXPECT_GT(bike.y, kHeight / 4.0f);
  EXPECT_LT(bike.y, kHeight * 0.75f);
  // The frame red shows where the bike is.
  int red = 0;
  for (int dy = -40; dy <= 40; ++dy)
    for (int dx = -60; dx <= 60; ++dx) {
      // The search covers 121 by 81 pixels around the projected position of the body, 9801 in all,
      // of which more than 40 must be clearly red. PixelAtScreen takes the same screen coordinates
      // that WorldToScreenPoint returns.
      const testsupport::Rgb c = testsupport::PixelAtScreen(shot, bike.x + dx, bike.y + dy);
      if (c.r > 150 && c.g < 80 && c.b < 80) ++red;
    }
  EXPECT_GT(red, 40) << "the red frame of the bike";

  // With game time stopped the bike and the camera hold still, so the two pictures differ by the
  // canvas alone.
  engine::Time::SetTimeScale(0.0f);
  const engine::Picture withHud = Run(2);
  game::UIController::instance->GetComponent<engine::Canvas>()->SetEnabled(false);
  const engine::Picture without = Run(1);
  for (const char* control : {"GasButton", "BrakeButton", "ReverseButton", "LeanBackButton",
                              "LeanForwardButton", "HopButton", "Stunt1Button", "Stunt2Button",
                              "Stunt3Button", "FlyButton", "ResetButton", "CheckpointButton"}) {
    // Looked up after the canvas is disabled, which leaves the objects in the scene. A missing
    // control ends the test before its rectangle is used.
    engine::GameObject* g = engine::Engine::Get().Find(control);
    ASSERT_NE(g, nullptr) << control;
    const engine::Rect r = g->GetComponent<engine::Image>()->ScreenRect();
    EXPECT_GT(testsupport::MeanDifference(withHud, without, r), 8.0) << control << " is drawn";
  }
  EXPECT_EQ(engine::Engine::Get().Find("FlipBackButton"), nullptr)
      << "the water vehicle's controls are not shown";
  // The time scale is static and would otherwise stay at zero for later tests in this process.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
