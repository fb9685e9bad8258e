/*
 * Checks the layout arithmetic from window size to canvas scale to the rectangles of nested
 * elements. Each test builds a canvas, sets anchors, pivot, size and offset, and compares canvas
 * or screen rectangles with worked numbers. No frame is stepped, so a changed setting has to show
 * in the next read. The y axis points up: a rectangle's y is its lower edge.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

class RectTransformTest : public testsupport::EngineTest {};

// Compares the four fields within a small tolerance, since scaling leaves rounding errors; the
// text names the failing case.
void ExpectRect(const Rect& r, Rect want, const std::string& what) {
  EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

TEST_F(RectTransformTest, ScalerFollowsWidthOrHeightAsMatched) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // The layout is designed for 1280x720; match 0 follows the width, 1 the height. For 2560x360 the
  // ratios are 2 and 0.5, and halfway gives 1, their geometric mean, where a plain average would
  // give 1.25. Match values outside 0 to 1 are clamped: 7 acts as 1, and -3 acts as 0, giving 640
  // / 1280 = 0.5.
  const Case cases[] = {
      {1280, 720, 1.0f, 1.0f},  {2560, 1440, 1.0f, 2.0f}, {1920, 720, 1.0f, 1.0f},
      {1920, 720, 0.0f, 1.5f},  {2560, 360, 0.5f, 1.0f},  {1280, 720, 7.0f, 1.0f},
      {640, 1440, -3.0f, 0.5f},
  };
  for (const Case& c : cases) {
    engine::GameObject* canvas = uitest::MakeCanvas(c.w, c.h, c.match);
    auto* cv = canvas->GetComponent<engine::Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    // Canvas size is in layout units, so it is the window's pixels divided by the scale.
    EXPECT_NEAR(cv->CanvasSize().x, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(cv->CanvasSize().y, c.h / c.scale, 1e-2f);
  }
}

TEST_F(RectTransformTest, StretchedAndPinnedRectanglesAtTwoWindowSizes) {
  struct Case {
    int w, h;
    float match;
    Rect panel;   // stretched with 10-unit margins, screen pixels
    Rect corner;  // 100x50 pinned 10 units in from the top-right corner, screen pixels
  };
  // At scale 2 the corner box is 200x100 and its margin 20 pixels, so x is 2560 - 20 - 200 = 2340
  // and y is 1440 - 20 - 100 = 1320.
  const Case cases[] = {
      {1280, 720, 1.0f, {10, 10, 1260, 700}, {1170, 660, 100, 50}},
      {2560, 1440, 1.0f, {20, 20, 2520, 1400}, {2340, 1320, 200, 100}},
      // Wider window, height matched: the canvas grows wider, the corner stays pinned.
      {1920, 720, 1.0f, {10, 10, 1900, 700}, {1810, 660, 100, 50}},
      // Same window, width matched: everything is 1.5 times bigger.
      {1920, 720, 0.0f, {15, 15, 1890, 690}, {1755, 630, 150, 75}},
  };
  for (const Case& c : cases) {
    engine::GameObject* canvas = uitest::MakeCanvas(c.w, c.h, c.match);
    auto* panel =
        engine::CreateUiObject("panel", canvas->transform())->GetComponent<RectTransform>();
    panel->Stretch();
    // On stretched anchors the size is relative to the parent: 20 units less in each direction,
    // shared between both sides, leaves a margin of 10.
    panel->sizeDelta = {-20.0f, -20.0f};
    auto* corner =
        engine::CreateUiObject("corner", canvas->transform())->GetComponent<RectTransform>();
    corner->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    // With the pivot in the box's own top-right corner, the offset of -10 is measured from that
    // corner, so the margin does not depend on the box size.
    corner->pivot = {1.0f, 1.0f};
    corner->sizeDelta = {100.0f, 50.0f};
    corner->anchoredPosition = {-10.0f, -10.0f};
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    ExpectRect(panel->ScreenRect(), c.panel, "panel " + at);
    ExpectRect(corner->ScreenRect(), c.corner, "corner " + at);
  }
}

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirParent) {
  engine::GameObject* canvas = uitest::MakeCanvas();
  engine::GameObject* parent = uitest::MakeBox("parent", canvas, {100, 100}, {400, 200});
  auto* child = engine::CreateUiObject("child", parent->transform())->GetComponent<RectTransform>();
  // Right half of the parent, 10 units in from its top.
  child->SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
  // The anchors span x 300 to 500 and y 100 to 300. Taking 10 off the height with the pivot on the
  // upper edge moves the lower one, so y runs from 110 to 300.
  child->sizeDelta = {0.0f, -10.0f};
  child->pivot = {0.5f, 1.0f};
  ExpectRect(child->CanvasRect(), {300, 110, 200, 190}, "right half");
  EXPECT_EQ(child->size(), Vec2(200, 190));

  // The size is now absolute despite the stretched anchors. The pivot stays at (400, 300), the
  // middle of the upper edge, which gives x 400 - 25 = 375 and y 300 - 20 = 280.
  child->SetSize({50, 20});
  ExpectRect(child->CanvasRect(), {375, 280, 50, 20}, "resized about its pivot");
}

TEST_F(RectTransformTest, TransformOffsetAndScaleMoveTheRectangleAndItsChildren) {
  engine::GameObject* canvas = uitest::MakeCanvas();
  engine::GameObject* box = uitest::MakeBox("box", canvas, {100, 100}, {200, 100});
  auto* rt = box->GetComponent<RectTransform>();
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {200, 150};  // centre at (200, 150)
  auto* inner = engine::CreateUiObject("inner", box->transform())->GetComponent<RectTransform>();
  inner->Stretch();

  // The Transform's own offset is added on top of the anchored layout, so y goes from 100 to -200
  // while anchoredPosition keeps its value.
  box->transform()->SetLocalPosition({0, -300, 0});
  ExpectRect(rt->CanvasRect(), {100, -200, 200, 100}, "slid down by its Transform");
  box->transform()->SetLocalPosition({0, 0, 0});
  // Half scale about the centre (200, 150) gives a 100x50 box starting at (150, 125). The
  // stretched child inherits it without any change of its own.
  box->transform()->SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(rt->CanvasRect(), {150, 125, 100, 50}, "scaled about its pivot");
  ExpectRect(inner->CanvasRect(), {150, 125, 100, 50}, "child scaled with it");
  // The laid-out size is the unscaled one.
  EXPECT_EQ(rt->size(), Vec2(200, 100));
}

TEST_F(RectTransformTest, AnExpandingScalerKeepsTheWholeLayoutInsideAnyWindow) {
  struct Case {
    int w, h;
    float scale;
  };
  // 1280x720 layouts: a square or portrait window follows its width, a wide one its height.
  const Case cases[] = {{1280, 720, 1.0f},
                        {700, 700, 700.0f / 1280.0f},
                        {720, 1280, 720.0f / 1280.0f},
                        {2560, 720, 1.0f},
                        {1920, 1080, 1.5f}};
  for (const Case& c : cases) {
    engine::GameObject* canvas = uitest::MakeCanvas(c.w, c.h);
    canvas->GetComponent<engine::CanvasScaler>()->screenMatchMode =
        engine::CanvasScaler::ScreenMatchMode::Expand;
    const float scale = canvas->GetComponent<engine::Canvas>()->scaleFactor();
    EXPECT_NEAR(scale, c.scale, 1e-5f) << c.w << "x" << c.h;
    const Vec2 size = canvas->GetComponent<engine::Canvas>()->CanvasSize();
    // The canvas must be at least the design size in both directions, or part of the layout would
    // fall outside the window. The small allowance absorbs rounding in the division.
    EXPECT_GE(size.x + 1e-3f, 1280.0f) << c.w << "x" << c.h;
    EXPECT_GE(size.y + 1e-3f, 720.0f) << c.w << "x" << c.h;
  }
}

TEST_F(RectTransformTest, ScalerWithUnusableSettingsUsesOneAndSaysSo) {
  engine::GameObject* canvas = uitest::MakeCanvas();
  // A reference width of 0 cannot be divided by, so the scale falls back to 1 and an error is
  // logged.
  canvas->GetComponent<engine::CanvasScaler>()->referenceResolution = {0, 720};
  EXPECT_FLOAT_EQ(canvas->GetComponent<engine::Canvas>()->scaleFactor(), 1.0f);
  EXPECT_TRUE(LoggedError("referenceResolution must be above 0"));
}

}  // namespace
