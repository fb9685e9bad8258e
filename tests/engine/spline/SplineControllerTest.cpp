/*
 * Lets a rider travel along straight splines and checks where it is, which events it raises and
 * how it changes from one spline to another. Line() builds the track, Rider() puts a controller on
 * it whose listeners write into the shared list `heard`, and Seconds() runs the frames that move
 * it. Because the tracks are straight and the speeds constant, each expected position is simply
 * speed times time over length. The order of entries in `heard` is part of what is tested.
 */
#include "engine/spline/SplineController.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Spline;
using engine::SplineController;
using engine::SplineControllerEventArgs;
using engine::Vec3;

class SplineControllerTest : public testsupport::EngineTest {
 protected:
  // A straight slide along +Z at height x, with a control point every `step` units.
  Spline* Line(float x, float length, float step, const char* name) {
    auto* s = GameObject::Create(name)->AddComponent<Spline>();
    // The small slack lets in the last point at z = length despite rounding in the summed steps.
    // Length 10 with step 2.5 gives five points, 0 to 4; step must be above zero.
    for (float z = 0.0f; z <= length + 1e-3f; z += step) s->AddControlPoint({x, 0, z});
    return s;
  }
  SplineController* Rider(Spline* s, float speed) {
    auto* c = GameObject::Create("rider")->AddComponent<SplineController>();
    c->Spline = s;
    c->Speed = speed;
    c->OnControlPointReached.AddListener([this](SplineControllerEventArgs& e) {
      heard.push_back("cp " + std::to_string(e.ControlPoint));
    });
    c->OnEndReached.AddListener([this](SplineControllerEventArgs&) { heard.push_back("end"); });
    return c;
  }
  // Turns seconds into frames at 120 a second. Adding 0.5 rounds to the nearest, so a product just
  // under a whole number loses no frame: 0.3 s is 36 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 120.0f + 0.5f)); }
  std::vector<std::string> heard;
};

TEST_F(SplineControllerTest, MovesAtItsSpeedAndTurnsWithTheSpline) {
  Spline* s = Line(0, 10, 5, "slide");
  s->transform()->SetEulerAngles({0, 90, 0});  // the slide runs along world +X
  SplineController* c = Rider(s, 5);
  Seconds(1.0f);
  // One second at speed 5 covers 5 of the 10 units.
  EXPECT_NEAR(c->RelativePosition, 0.5f, 1e-3f);
  EXPECT_LE(glm::length(c->transform()->position() - Vec3(5, 0, 0)), 1e-2f);
  EXPECT_GT(glm::dot(c->transform()->forward(), Vec3(1, 0, 0)), 0.999f);

  engine::Time::SetTimeScale(0.0f);
  Seconds(0.5f);
  EXPECT_NEAR(c->RelativePosition, 0.5f, 1e-3f);
  engine::Time::SetTimeScale(1.0f);
  c->SetEnabled(false);
  Seconds(0.5f);
  EXPECT_NEAR(c->RelativePosition, 0.5f, 1e-3f);
}

TEST_F(SplineControllerTest, RaisesEventsAtEachControlPointAndOnceAtTheEnd) {
  SplineController* c = Rider(Line(0, 10, 2.5f, "slide"), 10);
  // 3 units travelled, just past point 1 at 2.5. Point 0, where the rider starts, raises no event.
  Seconds(0.3f);
  EXPECT_EQ(heard, (std::vector<std::string>{"cp 1"}));
  Seconds(1.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"cp 1", "cp 2", "cp 3", "cp 4", "end"}));
  EXPECT_FLOAT_EQ(c->RelativePosition, 1.0f);

  heard.clear();
  c->Direction = -1;  // and back again
  // 11 units, a little more than the way back. Point 4, where the rider turns round, is not
  // reported again.
  Seconds(1.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"cp 3", "cp 2", "cp 1", "cp 0", "end"}));
}

TEST_F(SplineControllerTest, EndListenerCanCarryOnToAFollowUp) {
  Spline* a = Line(0, 10, 5, "a");
  Spline* b = Line(20, 10, 5, "b");
  a->EditControlPoint(2)->FollowUp = {b, 0};
  SplineController* c = Rider(a, 10);
  c->OnEndReached.AddListener([](SplineControllerEventArgs& e) {
    // The end of b has no follow-up, so the rider would simply stop there.
    if (!e.FollowUp()) return;
    e.Sender->Spline = e.Spline;
    e.Sender->RelativePosition = e.RelativePosition;
    e.Sender->Direction = e.Direction;
  });
  Seconds(1.5f);
  EXPECT_EQ(c->Spline.get(), b);
  // 15 units in all: 10 on a and the remaining 5 on b, which is half of b.
  EXPECT_NEAR(c->RelativePosition, 0.5f, 0.02f);
  EXPECT_NEAR(c->transform()->position().x, 20.0f, 1e-3f);
}

TEST_F(SplineControllerTest, SwitchTakesItsDuration) {
  Spline* a = Line(0, 100, 10, "a");
  Spline* b = Line(6, 100, 10, "b");
  SplineController* c = Rider(a, 12);
  Seconds(0.5f);
  // The target point is 6 units away: at speed 12 that is half a second.
  Spline::Nearest n = b->GetNearestPoint(b->ToLocalPosition(c->transform()->position()));
  EXPECT_NEAR(n.distance, 6.0f, 1e-3f);
  c->SwitchTo(b, n.relativePosition, n.distance / c->Speed);
  EXPECT_TRUE(c->IsSwitching());
  Seconds(0.25f);
  EXPECT_TRUE(c->IsSwitching());
  // Half of the switch time has passed, so the rider is halfway between x 0 and x 6.
  EXPECT_NEAR(c->transform()->position().x, 3.0f, 0.05f);
  Seconds(0.25f);
  EXPECT_FALSE(c->IsSwitching());
  EXPECT_EQ(c->Spline.get(), b);
  EXPECT_NEAR(c->transform()->position().x, 6.0f, 1e-3f);
  // 6 units before the switch and 6 more during it.
  EXPECT_NEAR(c->transform()->position().z, 12.0f, 0.05f);  // kept riding meanwhile

  c->SwitchTo(nullptr, 0.5f, 1.0f);
  EXPECT_TRUE(LoggedError("SplineController.SwitchTo: no target spline"));
  EXPECT_FALSE(c->IsSwitching());
}

}  // namespace
