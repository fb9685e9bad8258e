/*
 * Checks a slider's value rules, its fill and handle placement, its change events and pointer
 * dragging. SetUp() builds a 400-unit slider spanning x 100 to 500 with a fill and a handle, and
 * collects reported values in heard. Tests change the value in code or through the UI event
 * system, then read the value, the rectangles or that list.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/UiEventSystem.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Slider;

class SliderTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* canvas = uitest::MakeCanvas();
    GameObject* obj = uitest::MakeBox("progress", canvas, {100, 100}, {400, 20});
    GameObject* fill = engine::CreateUiObject("fill", obj->transform());
    GameObject* handle = engine::CreateUiObject("handle", obj->transform());
    handle->GetComponent<RectTransform>()->sizeDelta = {10, 0};
    slider = obj->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    // With no size of its own, the fill is exactly as wide as the slider makes it.
    fill->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, ValueIsClampedAndRoundedWithWholeNumbers) {
  slider->SetMaxValue(10.0f);
  struct Case {
    bool whole;
    float set;
    float want;
  };
  // The range is 0 to 10. Whole numbers round to the nearest, so 2.4 gives 2 and 2.6 gives 3, and
  // the range still limits the result: 12 gives 10.
  const Case cases[] = {
      {false, 2.5f, 2.5f}, {false, -4.0f, 0.0f}, {false, 99.0f, 10.0f},
      {true, 2.4f, 2.0f},  {true, 2.6f, 3.0f},   {true, 12.0f, 10.0f},
  };
  for (const Case& c : cases) {
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.want) << "set " << c.set << " whole " << c.whole;
  }
  // The last row left the value at 10, and a NaN keeps it there, with an error logged.
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  EXPECT_TRUE(LoggedError("Slider.SetValue: not a number"));
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->SetMinValue(0.0f);
  slider->SetMaxValue(200.0f);
  slider->SetValue(50.0f);
  // 50 of 200 is a quarter of the 400 units, so the fill is 100 wide and the handle's centre lies
  // at 100 + 100 = 200.
  engine::Rect fill = slider->fillRect->ScreenRect();
  engine::Rect handle = slider->handleRect->ScreenRect();
  EXPECT_NEAR(fill.x, 100.0f, 1e-3f);
  EXPECT_NEAR(fill.width, 100.0f, 1e-3f);  // a quarter of 400
  EXPECT_NEAR(handle.center().x, 200.0f, 1e-3f);
  EXPECT_NEAR(slider->normalizedValue(), 0.25f, 1e-6f);

  slider->direction = Slider::Direction::RightToLeft;
  // Direction is a plain field, so the test asks for the new layout itself. The fill now grows
  // from the right end, from 500 back to 400.
  slider->UpdateVisuals();
  fill = slider->fillRect->ScreenRect();
  EXPECT_NEAR(fill.x, 400.0f, 1e-3f);
  EXPECT_NEAR(fill.width, 100.0f, 1e-3f);
}

TEST_F(SliderTest, ListenersHearChangesOnlyAndARangeChangeReclamps) {
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValueWithoutNotify(0.7f);
  slider->SetMaxValue(0.6f);  // 0.7 no longer fits
  // Four calls, two events: the repeated 0.5 changes nothing, 0.7 is set silently, and lowering
  // the maximum clamps 0.7 to 0.6, which listeners do hear.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.6f}));
  slider->SetMinValue(5.0f);  // above the maximum: refused
  EXPECT_FLOAT_EQ(slider->minValue(), 0.0f);
  EXPECT_TRUE(LoggedError("set the maximum first"));
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointer) {
  auto& ui = engine::UiEventSystem::Get();
  // A press alone already sets the value: (200 - 100) / 400 = 0.25. Moving to 400 gives 0.75, and
  // 900 lies past the end and is held at 1.
  ui.PointerDown(0, {200, 110});
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  ui.PointerMove(0, {400, 110});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  ui.PointerMove(0, {900, 110});  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ui.PointerUp(0, {900, 110});
  slider->interactable = false;
  // This press would set 0.25 if the slider still reacted; when it is not interactable the value
  // stays at 1.
  ui.PointerDown(0, {200, 110});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

}  // namespace
