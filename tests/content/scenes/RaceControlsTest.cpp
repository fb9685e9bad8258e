// The on-screen race controls as a player uses them: press and hold with the mouse or
// a finger, and the axes follow until the pointer lets go.
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "game/LevelSets.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::Rect;

class RaceControlsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The size is fixed before the scene loads, and the corner limits further down (720 high, 1280
    // wide) are fractions of this same screen.
    engine::Screen::ReportSize(1280, 720);
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
    engine_->LoadScene(game::kCareerRaceScene);
    Frames(1);
  }

  Rect ScreenRectOf(const std::string& name) {
    engine::GameObject* g = engine_->Find(name);
    EXPECT_NE(g, nullptr) << name;
    // A missing control is recorded as a failure and gives an empty rectangle, so the test goes on
    // without touching a null object. ASSERT_NE cannot be used here because it needs a function
    // that returns void.
    return g ? g->GetComponent<engine::Image>()->ScreenRect() : Rect{};
  }
  engine::UiEventSystem& ui() { return engine::UiEventSystem::Get(); }
};

TEST_F(RaceControlsTest, HoldingAControlHoldsItsAxis) {
  struct Case {
    const char* button;
    const char* axis;
    float value;
  };
  const Case cases[] = {{"ThrottleButton", "Vertical", 1.0f},
                        {"ReverseButton", "Vertical", -1.0f},
                        {"FlipBackButton", "Horizontal", -1.0f},
                        {"FlipForwardButton", "Horizontal", 1.0f}};
  for (const Case& c : cases) {
    const engine::Vec2 at = ScreenRectOf(c.button).center();
    // Press and release must carry the same pointer id, here -1 for the mouse; the two-finger test
    // uses 0 and 1. No release is sent during the three frames, so the axis has to hold its value
    // by itself.
    ui().PointerDown(-1, at);
    Frames(3);
    EXPECT_EQ(Input::GetAxis(c.axis), c.value) << c.button << " held";
    ui().PointerUp(-1, at);
    Frames(1);
    // The comparison is exact: one frame after the release the axis must be back at zero, with no
    // slow return.
    EXPECT_EQ(Input::GetAxis(c.axis), 0.0f) << c.button << " released";
  }
}

TEST_F(RaceControlsTest, ReleasingOneOfTwoFingersLeavesTheOtherInCharge) {
  const engine::Vec2 gas = ScreenRectOf("ThrottleButton").center();
  const engine::Vec2 rev = ScreenRectOf("ReverseButton").center();
  ui().PointerDown(0, gas);
  ui().PointerDown(1, rev);
  Frames(1);
  // Throttle gives 1 and reverse gives -1 on the same axis, so holding both sums to 0.
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "opposite directions cancel";
  ui().PointerUp(0, gas);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f) << "reverse is still held";
  // A finger that slides off the button before lifting still lets go of it.
  ui().PointerUp(1, {640, 360});
  // The release at (640, 360), the middle of the screen, is matched by its finger id and not by
  // what lies under it; otherwise reverse would stay held.
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(RaceControlsTest, ControlsSitInTheLowerCornersApartFromEachOther) {
  const char* names[] = {"FlipBackButton", "FlipForwardButton", "ReverseButton", "ThrottleButton"};
  std::vector<Rect> rects;
  for (const char* n : names) {
    const Rect r = ScreenRectOf(n);
    rects.push_back(r);
    // Screen y grows upwards, so y plus height is the top edge, and it must stay under 252 pixels.
    EXPECT_LT(r.y + r.height, 720 * 0.35f) << n << " stays low";
    // A control on the left must end before x = 384, and one on the right must begin after x =
    // 896.
    const bool left = r.x + r.width<1280 * 0.3f, right = r.x> 1280 * 0.7f;
    EXPECT_TRUE(left || right) << n << " stays in a corner, clear of the course";
    EXPECT_GE(r.width, 100.0f) << n << " is big enough for a thumb";
  }
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& a = rects[i];
      const Rect& b = rects[j];
      // Two rectangles are apart when one ends before the other begins on at least one axis. Edges
      // that just touch count as apart.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j];
    }
}

}  // namespace
