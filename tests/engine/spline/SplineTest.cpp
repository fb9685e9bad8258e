/*
 * Checks the geometry of splines against shapes whose answers are known by hand: straight lines, a
 * quarter circle and a hairpin. Positions along a spline are given as a fraction of its length
 * from 0 to 1, not as a point index. Edits mark a spline for rebuilding, and the next Refresh() or
 * query does the work and raises the version. Further tests cover the transform, references
 * between splines that must survive cloning, and splines with too few or coinciding points.
 */
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/spline/SplineConnection.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Spline;
using engine::Vec3;

class SplineTest : public testsupport::EngineTest {
 protected:
  Spline* Make(const std::vector<Vec3>& points, const char* name = "slide") {
    auto* s = GameObject::Create(name)->AddComponent<Spline>();
    for (Vec3 p : points) s->AddControlPoint(p);
    return s;
  }
};

// The tolerance is a distance, not a limit for each axis. A failure prints only the first vector,
// so the measured one belongs there.
void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
  EXPECT_LE(glm::length(a - b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST_F(SplineTest, StraightLinesHaveTheirLengthAndEvenSpacing) {
  struct Case {
    std::vector<Vec3> points;
    float length;
    float cp1;  // relative position of control point 1
  };
  const std::vector<Case> cases = {
      {{{0, 0, 0}, {0, 0, 10}}, 10.0f, 1.0f},
      {{{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, 10.0f, 0.5f},
      {{{0, 0, 0}, {0, 0, 2}, {0, 0, 10}}, 10.0f, 0.2f},
      {{{1, 2, 3}, {4, 6, 3}}, 5.0f, 1.0f},
  };
  // The third case has uneven points: point 1 lies 2 units along a line of 10, so its relative
  // position is 0.2 and not 0.5. The last has length sqrt(9 + 16) = 5.
  for (const Case& c : cases) {
    Spline* s = Make(c.points);
    EXPECT_NEAR(s->Length(), c.length, 1e-3f) << c.points.size() << " points";
    EXPECT_NEAR(s->ControlPointRelativePosition(1), c.cp1, 2e-3f);
    Vec3 a = c.points.front(), b = c.points.back();
    // Equal steps of f must give equal steps in space, whatever the spacing of the control points.
    for (float f : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
      ExpectNear(s->Interpolate(f), a + (b - a) * f, 0.02f, "at " + std::to_string(f));
  }
}

TEST_F(SplineTest, QuarterCircleIsAboutAQuarterOfTheCircumference) {
  const float r = 10.0f;
  std::vector<Vec3> points;
  for (int i = 0; i <= 8; ++i) {
    // Nine points 11.25 degrees apart, from (10, 0, 0) to (0, 0, 10).
    float a = std::numbers::pi_v<float> / 2.0f * i / 8.0f;
    points.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
  }
  Spline* s = Make(points);
  // About 15.71, so the length may be off by about 0.08.
  float quarter = std::numbers::pi_v<float> * r / 2.0f;
  EXPECT_NEAR(s->Length(), quarter, quarter * 0.005f);
  for (float f : {0.1f, 0.37f, 0.5f, 0.8f})
    EXPECT_NEAR(glm::length(s->Interpolate(f)), r, r * 0.01f) << f;
  // Half the length is half the angle.
  Vec3 mid = s->Interpolate(0.5f);
  EXPECT_NEAR(std::atan2(mid.z, mid.x), std::numbers::pi_v<float> / 4.0f, 0.01f);
  // The curve leaves (10, 0, 0) towards +Z and arrives at (0, 0, 10) heading for -X.
  EXPECT_GT(glm::dot(s->GetTangent(0.0f), Vec3(0, 0, 1)), 0.99f);
  EXPECT_GT(glm::dot(s->GetTangent(1.0f), Vec3(-1, 0, 0)), 0.99f);
  EXPECT_EQ(s->SegmentIndexAt(0.1f), 0);
  // With eight equal segments 0.6 lies at 4.8, in segment 4. The very end would come out as 8 and
  // has to stay in the last segment, 7.
  EXPECT_EQ(s->SegmentIndexAt(0.6f), 4);
  EXPECT_EQ(s->SegmentIndexAt(1.0f), 7);
}

TEST_F(SplineTest, OrientationFollowsTheTangentAndBlendsAnchors) {
  Spline* s = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
  // No anchor is set yet, so forward follows the tangent and up stays at +Y.
  ExpectNear(s->GetOrientation(0.3f) * Vec3(0, 0, 1), {0, 0, 1}, 1e-4f, "forward");
  ExpectNear(s->GetOrientation(0.3f) * Vec3(0, 1, 0), {0, 1, 0}, 1e-4f, "up");
  // Start level, end rolled 90 degrees: halfway is rolled 45.
  s->SetOrientationAnchor(0, true);
  s->SetControlPointLocalRotation(2, engine::EulerDegrees(0, 0, 90));
  s->SetOrientationAnchor(2, true);
  // Worked out with the same rotation that was put on the point, so the check does not depend on
  // which way a positive roll turns.
  Vec3 endUp = engine::EulerDegrees(0, 0, 90) * Vec3(0, 1, 0);
  ExpectNear(s->GetUp(1.0f), endUp, 1e-3f, "end up");
  ExpectNear(s->GetUp(0.0f), {0, 1, 0}, 1e-3f, "start up");
  // The two ups are at right angles, so their normalised sum points 45 degrees between them.
  Vec3 halfway = glm::normalize(Vec3(0, 1, 0) + endUp);
  ExpectNear(s->GetUp(0.5f), halfway, 1e-2f, "halfway up");
  // A roll turns about the path, so it must not change the forward direction.
  ExpectNear(s->GetOrientation(0.5f) * Vec3(0, 0, 1), {0, 0, 1}, 1e-3f, "still forward");
}

TEST_F(SplineTest, NearestPointOverTheWholeSplineOrFromASegment) {
  // A hairpin: up one leg, across, down the other.
  Spline* s = Make({{0, 0, 0}, {0, 0, 10}, {4, 0, 10}, {4, 0, 0}});
  // One unit from the first leg at x 0 and three from the last at x 4, so the answer changes once
  // the first leg is left out.
  const Vec3 q{1, 0, 3};
  // Brute force over a fine walk of the curve, from a segment on.
  auto brute = [&](int fromSegment) {
    Spline::Nearest best;
    // Infinity lets the first sample that is not skipped become the best so far.
    best.distance = INFINITY;
    // Steps of 0.00005 in relative position are far finer than the 0.002 allowed below, so the
    // walk is exact enough to judge by.
    for (int i = 0; i <= 20000; ++i) {
      float f = i / 20000.0f;
      if (s->SegmentIndexAt(f) < fromSegment) continue;
      float d = glm::length(s->Interpolate(f) - q);
      if (d < best.distance) best = {f, d, s->Interpolate(f), s->SegmentIndexAt(f)};
    }
    return best;
  };
  for (int from : {0, 2}) {
    Spline::Nearest got = s->GetNearestPoint(q, from);
    Spline::Nearest want = brute(from);
    EXPECT_NEAR(got.distance, want.distance, 1e-3f) << "from " << from;
    EXPECT_NEAR(got.relativePosition, want.relativePosition, 2e-3f) << "from " << from;
    EXPECT_EQ(got.segment, want.segment) << "from " << from;
    // The returned position and relative position must describe the same place on the curve.
    ExpectNear(s->Interpolate(got.relativePosition), got.position, 0.02f, "consistent");
  }
  EXPECT_EQ(s->GetNearestPoint(q).segment, 0);     // the near leg
  EXPECT_EQ(s->GetNearestPoint(q, 2).segment, 2);  // only the far leg is searched
  EXPECT_GT(s->GetNearestPoint(q, 2).position.x, 3.5f);

  Spline* line = Make({{0, 0, 0}, {0, 0, 10}}, "line");
  Spline::Nearest n = line->GetNearestPoint({3, 0, 4});
  // The foot of the perpendicular is at z 4 of 10, and the point lies 3 units to the side.
  EXPECT_NEAR(n.relativePosition, 0.4f, 1e-3f);
  EXPECT_NEAR(n.distance, 3.0f, 1e-3f);
  // A point before the start is answered with the start itself, not with a negative position.
  EXPECT_NEAR(line->GetNearestPoint({0, 0, -5}).relativePosition, 0.0f, 1e-4f);
}

TEST_F(SplineTest, WorldConversionsGoThroughTheTransform) {
  Spline* s = Make({{0, 0, 0}, {0, 0, 10}});
  s->transform()->SetPosition({100, 0, 0});
  s->transform()->SetEulerAngles({0, 90, 0});
  s->transform()->SetLocalScale({2, 2, 2});
  // The local end (0, 0, 10) is scaled to 20, turned from +Z to +X and moved by 100, which gives
  // 120.
  ExpectNear(s->InterpolateWorld(1.0f), {120, 0, 0}, 1e-3f, "end in world");
  ExpectNear(s->GetTangentWorld(0.5f), {1, 0, 0}, 1e-3f, "world tangent");
  EXPECT_NEAR(s->WorldLength(), 20.0f, 1e-3f);
  // The same steps backwards: 110 - 100 = 10, turned back to +Z and halved to 5.
  ExpectNear(s->ToLocalPosition({110, 0, 0}), {0, 0, 5}, 1e-3f, "to local");
  s->SetControlPointWorldPosition(1, Vec3(130, 0, 0));
  // World x 130 is 30 from the origin of the spline and 15 in its own units. Length() stays local,
  // while WorldLength() includes the scale.
  EXPECT_NEAR(s->Length(), 15.0f, 1e-3f);
}

TEST_F(SplineTest, MetadataNamesOtherSplinesAndIsRemappedInClones) {
  GameObject* tmpl = engine_->CreateTemplate("slidePair");
  GameObject* a = engine_->CreateObject("a", tmpl->transform());
  GameObject* b = engine_->CreateObject("b", tmpl->transform());
  auto* sa = a->AddComponent<Spline>();
  auto* sb = b->AddComponent<Spline>();
  for (int i = 0; i < 3; ++i) {
    sa->AddControlPoint(Vec3(0, 0, 10.0f * i));
    sb->AddControlPoint(Vec3(6, 0, 10.0f * i));
  }
  // These links go from one child of the template to the other, so a plain copy would leave the
  // clone pointing back into the template.
  sa->EditControlPoint(1)->reference = {sb, 1};
  sa->EditControlPoint(2)->FollowUp = {sb, 0};
  sa->EditControlPoint(2)->FollowUpHeading = engine::SplineHeading::Forward;
  auto* junction = tmpl->AddComponent<engine::SplineConnection>();
  junction->Add(sa, 2);
  junction->Add(sb, 2);
  // sb has three points, so index 7 names none of them and the reference counts as not set, even
  // though its spline is valid.
  EXPECT_FALSE((engine::ControlPointReference{sb, 7}.IsSet()));
  EXPECT_FALSE(engine::ControlPointReference{}.IsSet());

  GameObject* copy = engine::Instantiate(tmpl);
  auto* ca = copy->transform()->Find("a")->GetComponent<Spline>();
  auto* cb = copy->transform()->Find("b")->GetComponent<Spline>();
  // Compared by address with the clone's own child; the template's sb would fail here.
  EXPECT_EQ(ca->GetControlPoint(1).reference.Spline.get(), cb);
  EXPECT_EQ(ca->GetControlPoint(2).FollowUp.Spline.get(), cb);
  auto* cj = copy->GetComponent<engine::SplineConnection>();
  EXPECT_EQ(ca->GetControlPoint(2).connection.get(), cj);
  // Leaves out the end that is asked about, so of the two that were added only b's remains.
  auto others = cj->OthersThan(ca, 2);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].Spline.get(), cb);
  EXPECT_EQ(others[0].CP, 2);
}

TEST_F(SplineTest, RefreshesStepTheVersionAndMeasureLikeOneBuild) {
  // A generator refreshes after every point it adds; what it leaves measures exactly as
  // a spline given the same points at once, and each refresh and each query after an
  // edit still steps the version once.
  const std::vector<Vec3> points = {{0, 0, 0}, {2, 1, 8}, {-3, 4, 15}, {1, 2, 24}};
  Spline* once = Make(points, "once");
  once->SetOrientationAnchor(1, true);
  once->SetControlPointLocalRotation(3, engine::EulerDegrees(0, 0, 40));
  once->SetOrientationAnchor(3, true);
  Spline* stepwise = Make({}, "stepwise");
  // Counted from here on, so the starting value of the version does not matter.
  const std::uint64_t start = stepwise->version();
  struct Step {
    int refreshes;
    std::uint64_t steps;  // the version's rise over the step, the query after it included
  };
  // Each Refresh() adds one, and the version query after it finds the spline clean and adds
  // nothing. With 0 refreshes the query does the rebuild itself, so that step still adds one.
  const std::vector<Step> steps = {{1, 1}, {2, 2}, {0, 1}, {3, 3}};
  std::uint64_t expected = start;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int k = stepwise->AddControlPoint(points[i]);
    // The same anchors and roll as on `once`, set as soon as their point exists. Several edits
    // before a rebuild still raise the version only once.
    if (k == 1) stepwise->SetOrientationAnchor(k, true);
    if (k == 3) {
      stepwise->SetControlPointLocalRotation(k, engine::EulerDegrees(0, 0, 40));
      stepwise->SetOrientationAnchor(k, true);
    }
    for (int r = 0; r < steps[i].refreshes; ++r) stepwise->Refresh();
    expected += steps[i].steps;
    EXPECT_EQ(stepwise->version(), expected) << "after point " << i;
  }
  EXPECT_EQ(stepwise->version(), expected) << "a query of a clean spline steps nothing";
  // Compared without a tolerance: building in steps has to end in exactly the same numbers as
  // building at once.
  EXPECT_EQ(stepwise->Length(), once->Length());
  for (float f : {0.0f, 0.2f, 0.45f, 0.8f, 1.0f}) {
    EXPECT_EQ(stepwise->Interpolate(f), once->Interpolate(f)) << f;
    EXPECT_EQ(stepwise->GetUp(f), once->GetUp(f)) << f;
    EXPECT_EQ(stepwise->GetTangent(f), once->GetTangent(f)) << f;
  }
}

TEST_F(SplineTest, BadInputIsReportedAndDegenerateSplinesAnswerSafely) {
  Spline* s = Make({});
  // With no points the length is 0 and each position is the origin.
  EXPECT_FLOAT_EQ(s->Length(), 0.0f);
  EXPECT_EQ(s->Interpolate(0.5f), Vec3(0.0f));
  EXPECT_EQ(s->EditControlPoint(3), nullptr);
  EXPECT_TRUE(LoggedError("Spline.EditControlPoint: index 3 is out of range (0 points)"));
  s->AddControlPoint({1, 2, 3});
  // A single point is the answer for any relative position.
  EXPECT_EQ(s->Interpolate(0.7f), Vec3(1, 2, 3));
  EXPECT_EQ(s->GetNearestPoint({1, 2, 5}).distance, 2.0f);
  // A length of 0 leaves no direction to follow and nothing to divide by, which is how NaN could
  // get into the orientation.
  s->AddControlPoint({1, 2, 3});  // two points in one place
  EXPECT_FLOAT_EQ(s->Length(), 0.0f);
  EXPECT_FALSE(std::isnan(s->GetOrientation(0.5f).w));
  // NaN compares false with everything, so a plain range check would let it through; the answer
  // must still be a point of the spline.
  EXPECT_EQ(s->Interpolate(std::nanf("")), Vec3(1, 2, 3));
}

}  // namespace
