/*
 * Checks a horizontal scroll view in two ways: by setting its normalised position and by dragging
 * it through the UI event system. SetUp() puts a 3000-unit row inside a 1000-unit viewport, which
 * leaves 2000 units to scroll, and the expected positions follow from that. The drag test lays a
 * button on the row to see which of the two gets the gesture.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

class ScrollRectTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* canvas = uitest::MakeCanvas();
    GameObject* view = uitest::MakeBox("levels", canvas, {140, 200}, {1000, 200});
    GameObject* row = engine::CreateUiObject("row", view->transform());
    content = row->GetComponent<RectTransform>();
    // The row hangs from the viewport's left edge at full height, with its pivot on that edge, so
    // its x at rest equals the viewport's 140.
    content->SetAnchors({0, 0}, {0, 1});
    content->pivot = {0, 0.5f};
    content->sizeDelta = {3000, 0};
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
  }
  RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionMapsTheContentOverTheViewportAndClamps) {
  struct Case {
    float set, want, contentX;
  };
  // The row's left edge is 140 - 2000 x position: 0.5 gives -860 and 1 gives -1860. Positions
  // outside 0 to 1 are clamped.
  const Case cases[] = {{0.0f, 0.0f, 140},
                        {0.5f, 0.5f, -860},
                        {1.0f, 1.0f, -1860},
                        {1.7f, 1.0f, -1860},
                        {-1.0f, 0.0f, 140}};
  for (const Case& c : cases) {
    scroll->SetHorizontalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.want, 1e-5f) << c.set;
    EXPECT_NEAR(content->CanvasRect().x, c.contentX, 1e-2f) << c.set;
  }
  content->sizeDelta = {800, 0};  // fits: nothing to scroll
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, DraggingOverAButtonScrollsInsteadOfClicking) {
  GameObject* level = uitest::MakeBox("level1", content->gameObject(), {50, 50}, {100, 100});
  int clicks = 0;
  level->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  auto& ui = engine::UiEventSystem::Get();
  ui.PointerDown(0, {240, 300});
  ui.PointerMove(0, {140, 300});  // 100 px to the left
  // The button started at x 190 to 290 and moved 100 with the row, so it is still under the
  // pointer on release. The click is held back because of the drag, not because the pointer left
  // the button.
  ui.PointerUp(0, {140, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 100.0f / 2000.0f, 1e-4f);

  // Scrolling back puts the button under the same press point again; otherwise the second half
  // would miss it.
  scroll->SetHorizontalNormalizedPosition(0.0f);
  ui.PointerDown(0, {240, 300});
  ui.PointerMove(0, {243, 300});  // within the drag threshold: still a click
  ui.PointerUp(0, {243, 300});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
