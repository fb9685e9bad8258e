/*
 * Rides a RunnerController along small hand-built splines and checks its speed, position and mode.
 * Tests lay out splines with Line, put a rider on one with Rider, then step the engine with Frames
 * or call the controller's handlers directly. References, follow-ups and connections are set on
 * the splines before the rider moves, so they are in place when it gets to those points. Tests
 * that loop over cases call StartOver first and rebuild their splines and rider for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineConnection.h"
#include "game/rider/RunnerController.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec3;
using game::GuideMode;
using game::RunnerController;

class RunnerControllerTest : public testsupport::EngineTest {
 protected:
  // Input is static, so an axis left set by one test could steer the rider of the next one.
  void TearDown() override {
    engine::Input::ReleaseAll();
    EngineTest::TearDown();
  }

  // The order of the points gives the control point indices that the tests use later, counting
  // from 0. The new game object owns the spline; the pointer is only borrowed.
  engine::Spline* Line(const std::string& name, std::vector<Vec3> points) {
    auto* s = engine_->CreateObject(name)->AddComponent<engine::Spline>();
    for (const Vec3& p : points) s->AddControlPoint(p);
    return s;
  }

  // A rider on `spline` at `relative`, riding at `speed`.
  RunnerController* Rider(engine::Spline* spline, float relative, float speed) {
    engine::GameObject* g = engine_->CreateObject("Rider");
    // Without this the physics body would pull the rider down as well, and the height checks below
    // could not tell the controller's own motion apart.
    g->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* r = g->AddComponent<RunnerController>();
    r->SwitchTo(spline, relative, 0.0f);
    r->Speed = speed;
    // Must follow the assignment of Speed: it stores that value as curentsplinespeed, the speed
    // the rider returns to once the brake is let go.
    r->SetSplineSpeed();
    return r;
  }
};

TEST_F(RunnerControllerTest, OnlyAFullReverseBrakesOnePercentAFrame) {
  struct Case {
    float axis;
    int frames;
    float speed;
  };
  // 10 x 0.99^69 is about 5.
  for (Case c : {Case{-1.0f, 69, 4.998f}, Case{-0.5f, 30, 10.0f}, Case{0.0f, 30, 10.0f},
                 Case{1.0f, 30, 10.0f}}) {
    StartOver();
    RunnerController* r = Rider(Line("Slide", {{0, 0, 0}, {0, 0, 1000}}), 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(r->curentsplinespeed, 10.0f);
    engine::Input::SetVirtualAxis("Vertical", c.axis);
    Frames(c.frames);
    // The tolerance is narrow enough to count frames: 68 brakings would leave about 5.049 and 70
    // about 4.948, both outside it.
    EXPECT_NEAR(r->Speed, c.speed, 2e-3f) << "axis " << c.axis;
    // Letting go rides at the slide's speed again at once.
    engine::Input::SetVirtualAxis("Vertical", 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(r->Speed, 10.0f);
  }
}

TEST_F(RunnerControllerTest, ASwitchTakesTheDistanceOverTheSpeed) {
  struct Case {
    float speed;
    int frames;  // at 1/120 s until the rider is on the other spline
  };
  // 6 units apart: 0.5 s at 12; at a standstill the switch is at once.
  for (Case c : {Case{12.0f, 60}, Case{24.0f, 30}, Case{0.0f, 1}}) {
    StartOver();
    engine::Spline* a = Line("A", {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
    engine::Spline* b = Line("B", {{6, 0, 0}, {6, 0, 100}, {6, 0, 200}});
    a->EditControlPoint(0)->reference = {b, 0};
    // The reference back to A is what becomes the new switch target once the rider has arrived on
    // B.
    b->EditControlPoint(0)->reference = {a, 0};
    RunnerController* r = Rider(a, 0.0f, c.speed);
    // The event for control point 0 is made by hand, so the switch target is known before any
    // frame runs.
    engine::SplineControllerEventArgs e{r, a, 0, 0.0f, 1};
    r->OnCPReached(e);
    ASSERT_TRUE(r->CanSwitch());
    r->Switch(1);
    EXPECT_EQ(r->mSwitchInProgress, 1);
    int frames = 0;
    // The limit of 500 frames turns a switch that never ends into a failed check instead of an
    // endless loop.
    while (r->Spline.get() != b && frames < 500) {
      Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames, c.frames, 1) << "speed " << c.speed;
    // At speed 0 a duration of distance over speed has no finite value; the position must not be
    // spoiled by it.
    EXPECT_FALSE(std::isnan(r->transform()->position().x));
    Frames(1);
    // Arrived: the switch is over and the way back is the new switch target.
    EXPECT_EQ(r->mSwitchInProgress, 0);
    EXPECT_EQ(r->mPossibleSwitchTarget.Spline.get(), a);
    EXPECT_NEAR(r->transform()->position().x, 6.0f, 1e-3f);
  }
}

TEST_F(RunnerControllerTest, AReferenceToNoSplineLeavesNoSwitchTarget) {
  engine::Spline* a = Line("A", {{0, 0, 0}, {0, 0, 100}});
  // The index 3 is set but the spline is null, and the missing spline alone must rule the target
  // out.
  a->EditControlPoint(0)->reference = {nullptr, 3};
  RunnerController* r = Rider(a, 0.0f, 10.0f);
  engine::SplineControllerEventArgs e{r, a, 0, 0.0f, 1};
  r->OnCPReached(e);
  EXPECT_FALSE(r->CanSwitch());
  r->Switch(1);  // nothing to switch to: nothing happens
  EXPECT_EQ(r->mSwitchInProgress, 0);
  EXPECT_FALSE(r->IsSwitching());
}

TEST_F(RunnerControllerTest, AJumpRisesByTheCurveAndComesBackToTheSpline) {
  RunnerController* r = Rider(Line("Slide", {{0, 0, 0}, {0, 0, 1000}}), 0.0f, 10.0f);
  r->JumpHeight = 2.0f;
  r->JumpSpeed = 0.5f;
  // JumpSpeed is the duration in seconds and JumpHeight scales the curve. With 0.5 s at 1/120 s a
  // frame the jump lasts 60 frames and peaks at 1.0 x 2.0 = 2 units around frame 30.
  r->JumpCurve.keys = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
  Frames(1);
  r->StartJump();
  EXPECT_EQ(r->mMode, GuideMode::Jumping);
  float highest = 0.0f;
  // 58 frames stay inside the 60 of the jump; the 4 run afterwards carry it past its end.
  for (int i = 0; i < 58; ++i) {
    Frames(1);
    highest = std::max(highest, r->transform()->position().y);
  }
  EXPECT_NEAR(highest, 2.0f, 0.05f);
  Frames(4);
  EXPECT_EQ(r->mMode, GuideMode::Guided);
  EXPECT_FLOAT_EQ(r->mHeightOverGround, 0.0f);
  EXPECT_NEAR(r->transform()->position().y, 0.0f, 1e-4f);

  // A jump of no duration is over at once; disabling the follower ends a jump.
  r->JumpSpeed = 0.0f;
  r->StartJump();
  Frames(2);
  EXPECT_EQ(r->mMode, GuideMode::Guided);
  r->JumpSpeed = 0.5f;
  r->StartJump();
  r->SetEnabled(false);
  // No frame runs after SetEnabled, so disabling has to reset the mode itself.
  EXPECT_EQ(r->mMode, GuideMode::Guided);
}

TEST_F(RunnerControllerTest, AFallLandsAtTheSamePlaceAtSixtyAndAHundredTwentyFrames) {
  struct Case {
    float dt;
  };
  std::vector<float> landings;
  for (Case c : {Case{1.0f / 60.0f}, Case{1.0f / 120.0f}, Case{1.0f / 20.0f}}) {
    StartOver();
    engine::Spline* upper = Line("Upper", {{0, 5, 0}, {0, 5, 10}, {0, 5, 20}});
    // Lower runs beneath the end of Upper at z = 20 and far beyond it, so there is spline below
    // the rider wherever the fall comes down.
    engine::Spline* lower = Line("Lower", {{0, 0, 10}, {0, 0, 50}, {0, 0, 100}});
    auto* junction = upper->gameObject()->AddComponent<engine::SplineConnection>();
    junction->Add(upper, 2);
    junction->Add(lower, 0);
    // Halfway along Upper is z = 10, which leaves 10 units, or one second of riding, before the
    // fall begins.
    RunnerController* r = Rider(upper, 0.5f, 10.0f);
    r->Gravity = 10.0f;
    // Negative means not landed yet; the ride stays at positive z, so the first landing ends the
    // loop.
    float landedZ = -1.0f;
    float lastDownSpeed = 0.0f;
    float fallY = 5.0f, landedFallY = 5.0f;
    for (int i = 0; i < static_cast<int>(4.0f / c.dt) && landedZ < 0.0f; ++i) {
      Frames(1, c.dt);
      if (r->mMode == GuideMode::FreeFall) {
        EXPECT_EQ(r->mFreeFallTarget.get(), lower);
        EXPECT_GE(r->mDownSpeed, lastDownSpeed);  // the fall speeds up
        lastDownSpeed = r->mDownSpeed;
      } else if (r->Spline.get() == lower) {
        landedZ = r->transform()->position().z;
        landedFallY = fallY;
      }
      // Keeps the height of the last falling frame. On the landing frame the mode has already
      // changed, so landedFallY gets the height just before the rider was put on Lower.
      if (r->mMode == GuideMode::FreeFall) fallY = r->transform()->position().y;
    }
    ASSERT_GT(landedZ, 0.0f) << "never landed at dt " << c.dt;
    EXPECT_EQ(r->mMode, GuideMode::Guided);
    EXPECT_FLOAT_EQ(r->mDownSpeed, 0.0f);
    EXPECT_EQ(r->mFreeFallTarget.get(), nullptr);
    // It came down to within the landing distance of the lower spline, not further.
    EXPECT_NEAR(landedFallY, 2.0f, 0.3f) << "dt " << c.dt;
    landings.push_back(landedZ);
  }
  // Falling 3 units at 10 units/s² takes about 0.77 s: 7.7 units past the end.
  EXPECT_NEAR(landings[0], 27.7f, 0.4f);
  EXPECT_NEAR(landings[1], landings[0], 0.2f);
  // At 20 frames a second the spline's end is overrun by up to half a unit.
  EXPECT_NEAR(landings[2], landings[0], 0.7f);
}

TEST_F(RunnerControllerTest, TheEndOfASplineFollowsUpFallsOrLeaves) {
  enum class End { FollowUp, Connection, Nothing };
  for (End end : {End::FollowUp, End::Connection, End::Nothing}) {
    StartOver();
    // The log would otherwise still hold lines from an earlier case when the last one searches it.
    logLines_.clear();
    engine::Spline* a = Line("A", {{0, 0, 0}, {0, 0, 10}});
    engine::Spline* b = Line("B", {{0, -6, 10}, {0, -6, 20}, {0, -6, 30}});
    if (end == End::FollowUp) {
      // Entering B at control point 1, which is z = 20, is what the later check for z above 20
      // proves; entry at point 0 would leave the rider near z = 10.
      a->EditControlPoint(1)->FollowUp = {b, 1};
      a->EditControlPoint(1)->FollowUpHeading = engine::SplineHeading::Forward;
    } else if (end == End::Connection) {
      auto* junction = a->gameObject()->AddComponent<engine::SplineConnection>();
      junction->Add(a, 1);
      junction->Add(b, 0);
    }
    // The rider starts at z = 9, one unit from the end. At speed 10 that takes 12 of the 20
    // frames, and the other 8 show what happens after the end.
    RunnerController* r = Rider(a, 0.9f, 10.0f);
    Frames(20);
    switch (end) {
      case End::FollowUp:
        EXPECT_EQ(r->Spline.get(), b);
        EXPECT_EQ(r->mMode, GuideMode::Guided);
        EXPECT_GT(r->transform()->position().z, 20.0f);
        break;
      case End::Connection:
        EXPECT_EQ(r->mMode, GuideMode::FreeFall);
        EXPECT_EQ(r->mFreeFallTarget.get(), b);
        EXPECT_LT(r->transform()->position().y, 0.0f);
        break;
      case End::Nothing:
        // The ride ends there; the game goes on.
        EXPECT_FALSE(r->IsEnabled());
        EXPECT_TRUE(Logged("has no follow-up and no connection"));
        EXPECT_FALSE(engine::Application::quitRequested());
        break;
    }
  }
}

}  // namespace
