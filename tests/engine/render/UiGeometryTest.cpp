/*
 * Checks the UI's vertex lists by treating them as plain triangles, three vertices each, with y
 * pointing up. Radial fills are judged by the area they cover and by sample points inside or
 * outside them, so the tests do not depend on how a fan is divided into triangles. The remaining
 * tests check quads, rotation and rectangle intersection by their exact coordinates.
 */
#include "engine/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Image;
using engine::Rect;
using engine::UiVertex;
using engine::Vec2;

// Sums half the absolute cross product of each triangle's edges, so either winding counts as
// positive. Overlapping triangles are counted twice and would push a fill above its expected
// share. Writing the bound as i + 2 < size keeps an empty list from wrapping the unsigned size.
double Area(const std::vector<UiVertex>& v) {
  double a = 0.0;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
  }
  return a;
}

// Does any triangle of the fan cover this point?
bool Covers(const std::vector<UiVertex>& v, Vec2 pt) {
  // Positive when c lies to the left of the line from a to b, negative to the right, zero on it.
  auto side = [](Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  };
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const float d1 = side(v[i].position, v[i + 1].position, pt);
    const float d2 = side(v[i + 1].position, v[i + 2].position, pt);
    const float d3 = side(v[i + 2].position, v[i].position, pt);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    // A point is outside when it lies left of one edge and right of another. Zeros count for
    // neither side, so a point on an edge is covered and the winding does not matter.
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(UiGeometryTest, RadialFillsCoverTheirShareOfTheRectangle) {
  const Rect r{10, 20, 200, 100};
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    double share;  // of the rectangle's area
  };
  // For a rectangle, the swept share is not the angle share except where the sweep
  // ends on a symmetry line (a diagonal or a mid-line).
  const Case cases[] = {
      {Image::FillMethod::Radial360, 0, 1.0f, 1.0},
      {Image::FillMethod::Radial360, 0, 0.5f, 0.5},
      {Image::FillMethod::Radial360, 2, 0.25f, 0.25},
      {Image::FillMethod::Radial360, 1, 0.75f, 0.75},
      {Image::FillMethod::Radial180, 0, 1.0f, 1.0},
      {Image::FillMethod::Radial180, 0, 0.5f, 0.5},
      {Image::FillMethod::Radial180, 3, 0.5f, 0.5},
      {Image::FillMethod::Radial90, 0, 1.0f, 1.0},
      {Image::FillMethod::Radial90, 2, 1.0f, 1.0},
      {Image::FillMethod::Radial360, 0, 0.0f, 0.0},
  };
  for (const Case& c : cases)
    for (bool clockwise : {true, false}) {
      std::vector<UiVertex> v;
      const auto sweep = engine::RadialSweepFor(r, c.method, c.origin, clockwise);
      engine::AppendRadialFill(v, r, {}, sweep, c.amount, engine::Vec4(1.0f));
      // The rectangle's area is 20000, so the tolerance allows an error of 20 square units.
      EXPECT_NEAR(Area(v) / (r.width * r.height), c.share, 1e-3)
          << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
          << (clockwise ? " clockwise" : " counter-clockwise");
      // A sweep follows the rectangle's border, not a circle, so no vertex may pass the edges.
      for (const UiVertex& p : v) {
        EXPECT_GE(p.position.x, r.x - 1e-3f);
        EXPECT_LE(p.position.x, r.x + r.width + 1e-3f);
        EXPECT_GE(p.position.y, r.y - 1e-3f);
        EXPECT_LE(p.position.y, r.y + r.height + 1e-3f);
      }
    }
}

TEST(UiGeometryTest, ClockwiseFromTheBottomReachesTheLeftFirst) {
  const Rect r{0, 0, 100, 100};
  std::vector<UiVertex> cw, ccw;
  engine::AppendRadialFill(cw, r, {},
                           engine::RadialSweepFor(r, Image::FillMethod::Radial360, 0, true), 0.25f,
                           engine::Vec4(1.0f));
  engine::AppendRadialFill(ccw, r, {},
                           engine::RadialSweepFor(r, Image::FillMethod::Radial360, 0, false), 0.25f,
                           engine::Vec4(1.0f));
  // A clockwise quarter from the bottom mid-point fills the lower-left quadrant, which holds (20,
  // 20). The counter-clockwise one is its mirror image and holds (80, 20).
  EXPECT_TRUE(Covers(cw, {20, 20}));
  EXPECT_FALSE(Covers(cw, {80, 20}));
  EXPECT_TRUE(Covers(ccw, {80, 20}));
  EXPECT_FALSE(Covers(ccw, {20, 20}));
}

TEST(UiGeometryTest, TextureCoordinatesFollowThePositionInTheRectangle) {
  const Rect r{100, 100, 50, 50};
  std::vector<UiVertex> v;
  engine::AppendQuad(v, r, {}, engine::Vec4(1.0f));
  ASSERT_EQ(v.size(), 6u);
  for (const UiVertex& p : v) {
    EXPECT_FLOAT_EQ(p.uv.x, (p.position.x - r.x) / r.width);
    // The bottom edge at y = 100 gives 1 and the top edge at y = 150 gives 0.
    EXPECT_FLOAT_EQ(p.uv.y, 1.0f - (p.position.y - r.y) / r.height) << "t = 0 is the top row";
  }
}

TEST(UiGeometryTest, RotationTurnsAboutThePivotCounterClockwise) {
  std::vector<UiVertex> v{{{10, 0}, {}, {}}};
  engine::RotateVertices(v, 0, {0, 0}, 90.0f);
  EXPECT_NEAR(v[0].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(v[0].position.y, 10.0f, 1e-4f);
}

TEST(UiGeometryTest, IntersectionOfRectangles) {
  EXPECT_EQ(engine::Intersect({0, 0, 10, 10}, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
  // The ranges 0 to 10 and 20 to 25 do not meet. The area alone is checked, which leaves the
  // position of an empty result open.
  const Rect none = engine::Intersect({0, 0, 10, 10}, {20, 20, 5, 5});
  EXPECT_EQ(none.width * none.height, 0.0f);
}

}  // namespace
